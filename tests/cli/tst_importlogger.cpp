// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli import-logger run as a process on logger files made from a known test: plain tables and
// the makers' layouts, the atmosphere, the output on standard output, the files it refuses.
#include "core/loggerimport.h"
#include "core/testfile.h"
#include "tests/support/loggerfixture.h"
#include "tests/support/testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;
using TestSupport::MakerLayout;

Q_DECLARE_METATYPE(MakerLayout)

namespace {

TestSupport::ProgramRun cli(const QStringList &args, int msecs = 60000)
{
    return TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI_PATH),
                                   QStringList{QStringLiteral("import-logger")} + args, msecs);
}

} // namespace

class TestImportLogger : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString logger, pumping, test, out;
    TestRecord before;
    LoggerCurve curve;

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    TestRecord written() const
    {
        TestRecord r;
        ResetTestRecordAtStartUp(r, 0);
        [&] { QVERIFY(ReadTestFile(out, r).ok); }();
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        curve.recoveryMinutes = 50;
        // A logger at 10 s, its file in code page 932 with a kPa column from a sensor at 12 m.
        LoggerLayout l;
        l.encoding = LoggerLayout::Cp932;
        l.value = LoggerLayout::Kpa;
        l.sensorDepth = 12;
        logger = path("logger.csv");
        QVERIFY(TestSupport::WriteFileBytes(
            logger, TestSupport::LoggerFileBytes(TestSupport::SampleCurve(curve, 10, 0.001, 2, 5), l)));
        LoggerCurve cut = curve;
        cut.recoveryMinutes = 0;
        pumping = path("pumping.csv");
        QVERIFY(TestSupport::WriteFileBytes(
            pumping, TestSupport::LoggerFileBytes(TestSupport::SampleCurve(cut, 10, 0.001), LoggerLayout{})));
        before = TestSupport::HeadedTest(0, {.survey = QStringLiteral("取込試験"),
                                             .borehole = QStringLiteral("B-7"),
                                             .depthTop = 10,
                                             .depthBottom = 12,
                                             .initialLevel = 2,
                                             .stableLevel = 5,
                                             .notes = QStringLiteral("特記事項")});
        TestSupport::SetRateRows(before, {{60, 600}});
        TestSupport::SetReadings(before, {{1, 4},       {2, 3.5f},   {3, 3},       {4, 2.9f},    {5, 2.8f},
                                          {6, 2.7f},    {7, 2.6f},   {8, 2.5f},    {9, 2.4f},    {10, 2.3f},
                                          {11, 2.2f},   {12, 2.1f},  {13, 2.05f},  {14, 2.04f},  {15, 2.03f},
                                          {16, 2.02f},  {17, 2.01f}, {18, 2.005f}, {19, 2.004f}, {20, 2.003f},
                                          {21, 2.002f}, {22, 2.001f}});
        before.RecIgnore[2] = 1;
        test = path("TEST.HYT");
        QVERIFY(WriteTestFile(test, before));
        out = path("OUT.HYT");
    }

    void fillsTheRecoveryReadings()
    {
        const auto run =
            cli({logger, QStringLiteral("--into"), test, QStringLiteral("-o"), out, QStringLiteral("--value"),
                 QStringLiteral("kpa"), QStringLiteral("--sensor-depth"), QStringLiteral("12"),
                 QStringLiteral("--stable-level")});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // The stop at 62 minutes, 2026-05-11 00:42:00, the 373rd sample after the metadata and the header,
        // found within a sample.
        static const QRegularExpression stop(QStringLiteral(
            "^stop: 2026/05/11 (00:41:50 \\(line 378|00:42:00 \\(line 379|00:42:10 \\(line 380)\\)\n"));
        QVERIFY2(stop.match(QString::fromUtf8(run.err)).hasMatch(), run.err.constData());
        const TestRecord r = written();
        QCOMPARE(r.RecRowCount, 21); // up to 50 minutes
        for (int i = 1; i <= 21; ++i) {
            const auto row = static_cast<size_t>(i);
            QCOMPARE(r.RecTime[row], PresetRecoveryTimes[row]);
            QVERIFY(std::fabs(r.RecLevel[row] - curve.depth(curve.stopMinutes() + PresetRecoveryTimes[row])) <
                    0.004);
        }
        QCOMPARE(r.StableLevel, 5.12f); // 2 m + 1.5 log10(121), to the mask's centimetre
        // The mark of reading 2 went with the reading it was set on, and the summary says so.
        QVERIFY(!r.isIgnored(2));
        QVERIFY2(run.err.contains("取り込む行の無視の印を外します: 行 3\n"), run.err.constData());
        // Nothing else of the test changed but the result texts, which are those of the readings written
        // (k 1.04E-03 from 10 l/min, as analyze gives it for the file written), not those the test file
        // carried.
        QCOMPARE(r.RateText, QStringLiteral("10.00"));
        QCOMPARE(r.KMantissaText + u'E' + r.KExponentText, QStringLiteral("1.04E-3"));
        const QJsonObject analysed =
            QJsonDocument::fromJson(
                TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI_PATH), {QStringLiteral("analyze"), out})
                    .out.split('\n')
                    .value(0))
                .object();
        QCOMPARE(analysed["k_mantissa_text"].toString(), r.KMantissaText);
        QCOMPARE(analysed["k_exponent_text"].toString(), r.KExponentText);
        QCOMPARE(analysed["rate_text"].toString(), r.RateText);
        TestRecord expected = TestSupport::WithRecoveryOf(before, r);
        expected.RateText = r.RateText;
        expected.KMantissaText = r.KMantissaText;
        expected.KExponentText = r.KExponentText;
        QCOMPARE(TestFileText(r), TestFileText(expected));
    }

    // The test's texts come out whole, however long.
    void keepsLongTextsWhole()
    {
        TestRecord longTexts = before;
        longTexts.SurveyName = QString(120, u'調');
        longTexts.BoreholeNo = QString(300, u'B');
        longTexts.Notes = QString(5000, u'記');
        const QString into = path("LONG.HYT");
        QVERIFY(WriteTestFile(into, longTexts));
        const auto run =
            cli({logger, QStringLiteral("--into"), into, QStringLiteral("-o"), out, QStringLiteral("--value"),
                 QStringLiteral("kpa"), QStringLiteral("--sensor-depth"), QStringLiteral("12")});
        QCOMPARE(run.exitCode, 0);
        const TestRecord r = written();
        QCOMPARE(r.SurveyName, longTexts.SurveyName);
        QCOMPARE(r.BoreholeNo, longTexts.BoreholeNo);
        QCOMPARE(r.Notes, longTexts.Notes);
    }

    void options()
    {
        // Every 2 minutes from a stop given by its time, the stable level left as it was.
        auto run = cli({logger, QStringLiteral("--into"), test, QStringLiteral("-o"), out,
                        QStringLiteral("--value"), QStringLiteral("kpa"), QStringLiteral("--sensor-depth"),
                        QStringLiteral("12"), QStringLiteral("--stop"), QStringLiteral("2026-05-11 00:41:58"),
                        QStringLiteral("--times"), QStringLiteral("every=2")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err,
                 QByteArray("stop: 2026/05/11 00:42:00 (line 379)\n取り込む行の無視の印を外します: 行 3\n"));
        TestRecord r = written();
        QCOMPARE(r.RecRowCount, 25); // 2 .. 50 minutes, the last sample
        QCOMPARE(r.RecTime[25], 50.0f);
        QCOMPARE(r.RecTime[26], 0.0f);
        QCOMPARE(r.StableLevel, 5.0f);
        // The stop in seconds from the first sample, one sample later.
        run = cli({logger, QStringLiteral("--into"), test, QStringLiteral("-o"), out,
                   QStringLiteral("--value"), QStringLiteral("kpa"), QStringLiteral("--sensor-depth"),
                   QStringLiteral("12"), QStringLiteral("--stop"), QStringLiteral("3730")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.startsWith("stop: 2026/05/11 00:42:10 (line 380)\n"));
        // Each reading the mean of the points within 30 s of it, close to the curve.
        run = cli({logger, QStringLiteral("--into"), test, QStringLiteral("-o"), out,
                   QStringLiteral("--value"), QStringLiteral("kpa"), QStringLiteral("--sensor-depth"),
                   QStringLiteral("12"), QStringLiteral("--stop"), QStringLiteral("3720"),
                   QStringLiteral("--average"), QStringLiteral("60")});
        QCOMPARE(run.exitCode, 0);
        r = written();
        QCOMPARE(r.RecRowCount, 21);
        for (size_t row = 5; row <= 21; ++row)
            QVERIFY(std::fabs(r.RecLevel[row] - curve.depth(curve.stopMinutes() + PresetRecoveryTimes[row])) <
                    0.004);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QString();
        QTest::newRow("no --into")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("-o"), QStringLiteral("OUT")} << 2
            << QStringLiteral("LOGGER、--into TEST.HYT と -o OUT.HYT を指定してください。");
        QTest::newRow("head without the sensor depth")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--value"),
                           QStringLiteral("head")}
            << 2 << QStringLiteral("--value head と pressure には --sensor-depth が必要です。");
        QTest::newRow("times of no form")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--times"),
                           QStringLiteral("every=0")}
            << 2 << QStringLiteral("--times every= には 0.01 以上の分数を指定してください。");
        QTest::newRow("average below 0")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--average"),
                           QStringLiteral("-1")}
            << 2 << QStringLiteral("--average には auto か 0 以上の秒数を指定してください。");
        QTest::newRow("stop of no form")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--stop"),
                           QStringLiteral("soon")}
            << 2 << QStringLiteral("--stop は auto、\"YYYY-MM-DD hh:mm:ss\" または秒数です。");
        QTest::newRow("stop after the last sample")
            << QStringList{QStringLiteral("@logger"),
                           QStringLiteral("--into"),
                           QStringLiteral("@test"),
                           QStringLiteral("-o"),
                           QStringLiteral("@new"),
                           QStringLiteral("--value"),
                           QStringLiteral("kpa"),
                           QStringLiteral("--sensor-depth"),
                           QStringLiteral("12"),
                           QStringLiteral("--stop"),
                           QStringLiteral("2026-05-11 01:33:00")}
            << 1 << QStringLiteral("@logger: 停止時刻が最後のデータより後です。");
        QTest::newRow("a file that ends at the stop")
            << QStringList{QStringLiteral("@pumping"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), QStringLiteral("@new")}
            << 1 << QStringLiteral("@pumping: 停止後に水位が回復していません。");
        QTest::newRow("a file with no time column")
            << QStringList{QStringLiteral("@test"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), QStringLiteral("@new")}
            << 1 << QStringLiteral("@test: 7 行目: 時刻の列が見つかりません。");
        QTest::newRow("a column that is not there")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"),      QStringLiteral("@new"),   QStringLiteral("--column"),
                           QStringLiteral("3")}
            << 1 << QStringLiteral("@logger: 列 3 がありません (値の列は 2 列)。");
        QTest::newRow("a test file that is not there")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@new"),
                           QStringLiteral("-o"), QStringLiteral("@out")}
            << 1 << QString();
        QTest::newRow("over the logger file")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), QStringLiteral("@logger")}
            << 2
            << QStringLiteral(
                   "OUT.HYT に LOGGER、TEST.HYT、--baro のファイルと同じファイルは指定できません。");
        QTest::newRow("over the test file")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), dir.filePath(QStringLiteral("./TEST.HYT"))}
            << 2
            << QStringLiteral(
                   "OUT.HYT に LOGGER、TEST.HYT、--baro のファイルと同じファイルは指定できません。");
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const QString fresh = path("new.HYT");
        QFile::remove(fresh);
        for (QString &a : args) {
            a.replace(QStringLiteral("@logger"), logger);
            a.replace(QStringLiteral("@pumping"), pumping);
            a.replace(QStringLiteral("@test"), test);
            a.replace(QStringLiteral("@new"), fresh);
            a.replace(QStringLiteral("@out"), out);
        }
        error.replace(QStringLiteral("@logger"), logger);
        error.replace(QStringLiteral("@pumping"), pumping);
        error.replace(QStringLiteral("@test"), test);
        const QByteArray loggerBytes = TestSupport::FileBytes(logger),
                         testBytes = TestSupport::FileBytes(test);
        const auto run = cli(args);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).startsWith(error), run.err.constData());
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(TestSupport::FileBytes(logger), loggerBytes);
        QCOMPARE(TestSupport::FileBytes(test), testBytes);
    }

    // The makers' exports as they come (the pumping of 09:02 to 10:02 on 2026-05-13, a sensor at 12 m);
    // where the pressure includes the atmosphere, refused without a barometer and right with one.
    void makersFiles_data()
    {
        QTest::addColumn<MakerLayout>("layout");
        QTest::addColumn<QString>("stopText"); // the stop as the maker writes its time
        const auto row = [](const char *name, LoggerMaker maker, const char *unit, bool absolute,
                            const char *stop) {
            MakerLayout l;
            l.maker = maker;
            l.unit = QString::fromUtf8(unit);
            l.absolute = absolute;
            QTest::newRow(name) << l << QString::fromUtf8(stop);
        };
        row("Solinst CSV", LoggerMaker::SolinstCsv, "cm", false, "2026/05/13 10:02:00");
        row("Solinst CSV, absolute", LoggerMaker::SolinstCsv, "m", true, "2026/05/13 10:02:00");
        row("Solinst Gold", LoggerMaker::SolinstGold, "cm", false, "2026-05-13 10:02:00");
        row("Solinst .xle", LoggerMaker::SolinstXle, "m", false, "2026/05/13 10:02:00");
        row("Win-Situ 5", LoggerMaker::WinSitu, "psi", false, "13.05.2026 10:02:00");
        row("Diver .MON", LoggerMaker::DiverMon, "cm", true, "2026/05/13 10:02:00.0");
        row("Diver-Office CSV", LoggerMaker::DiverCsv, "cm", false, "2026/05/13 10:02:00");
        row("HOBOware", LoggerMaker::Hobo, "kPa", true, "05/13/26 10:02:00 AM");
    }

    void makersFiles()
    {
        QFETCH(MakerLayout, layout);
        QFETCH(QString, stopText);
        const auto samples = TestSupport::SampleCurve(curve, 10, 0.002, 0, 9);
        const QString file = path("maker.dat"), baro = path("baro.dat");
        QVERIFY(TestSupport::WriteFileBytes(file, TestSupport::MakerFileBytes(samples, layout)));
        QStringList args{file,
                         QStringLiteral("--into"),
                         test,
                         QStringLiteral("-o"),
                         out,
                         QStringLiteral("--sensor-depth"),
                         QStringLiteral("12")};
        if (layout.absolute) {
            const auto refused = cli(args);
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(QString::fromUtf8(refused.err).contains(u"--baro"), refused.err.constData());
            const LoggerMaker barometer =
                layout.maker == LoggerMaker::SolinstCsv ? LoggerMaker::SolinstCsv : layout.maker;
            QVERIFY(TestSupport::WriteFileBytes(
                baro, TestSupport::BarometerFileBytes(0, samples.seconds.back(), barometer)));
            args << QStringLiteral("--baro") << baro;
        }
        const auto run = cli(args);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.err.startsWith(("stop: " + stopText).toUtf8()), run.err.constData());
        const TestRecord r = written();
        QCOMPARE(r.RecRowCount, 21); // up to 50 minutes
        for (size_t row = 1; row <= 21; ++row)
            QVERIFY(std::fabs(r.RecLevel[row] - curve.depth(curve.stopMinutes() + PresetRecoveryTimes[row])) <
                    0.004);
        // The same test on standard output: "-" is no file name.
        args[4] = QStringLiteral("-");
        const auto piped = cli(args);
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.out, TestSupport::FileBytes(out));
        QVERIFY(!QFile::exists(QStringLiteral("-")));
    }

    void columnsListed()
    {
        MakerLayout l;
        l.maker = LoggerMaker::Hobo;
        l.unit = QStringLiteral("kPa");
        l.absolute = true;
        const QString file = path("hobo.csv");
        QVERIFY(TestSupport::WriteFileBytes(
            file, TestSupport::MakerFileBytes(TestSupport::SampleCurve(curve, 10), l)));
        const auto run = cli({file, QStringLiteral("--columns")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("HOBOware (CSV)　区切り: カンマ")), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(QStringLiteral("時刻: 日時 月日年 (Date Time, GMT+09:00)")),
                 qPrintable(lines[0]));
        QVERIFY2(
            lines[1].startsWith(QStringLiteral("1*\tAbs Pres, kPa (LGR S/N: 10123456, SEN S/N: 10123456)\t"
                                               "圧力・絶対圧、kPa (列名)\t")),
            qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral(
                     "2\tTemp, °C (LGR S/N: 10123456, SEN S/N: 10123456)\t温度、単位なし\t12.3")),
                 qPrintable(lines[2]));
    }

    void unitAtmosphereAndColumnChosen()
    {
        // A level written in cm under a name that says m: refused, naming the unit; right with --unit.
        LoggerLayout l;
        l.valueScale = 100;
        const QString cm = path("cm.csv");
        const auto samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 4);
        QVERIFY(TestSupport::WriteFileBytes(cm, TestSupport::LoggerFileBytes(samples, l)));
        auto run = cli({cm, QStringLiteral("--into"), test, QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("単位 (m、列名)")), run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("--unit")), run.err.constData());
        run = cli({cm, QStringLiteral("--into"), test, QStringLiteral("-o"), out, QStringLiteral("--unit"),
                   QStringLiteral("cm"), QStringLiteral("--column"), QStringLiteral("水位(m)")});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(std::fabs(written().RecLevel[21] - curve.depth(curve.stopMinutes() + 50)) < 0.003);
        // An absolute pressure with a constant atmosphere, named by its column's position.
        MakerLayout h;
        h.maker = LoggerMaker::Hobo;
        h.unit = QStringLiteral("kPa");
        h.absolute = true;
        const QString hobo = path("hobo.csv");
        QVERIFY(TestSupport::WriteFileBytes(hobo, TestSupport::MakerFileBytes(samples, h)));
        run = cli({hobo, QStringLiteral("--into"), test, QStringLiteral("-o"), out,
                   QStringLiteral("--column"), QStringLiteral("1"), QStringLiteral("--sensor-depth"),
                   QStringLiteral("12"), QStringLiteral("--atmosphere"), QStringLiteral("101.3"),
                   QStringLiteral("--average"), QStringLiteral("0")});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The atmosphere swings by 0.4 kPa, 4 cm of water, about its mean.
        QVERIFY(std::fabs(written().RecLevel[21] - curve.depth(curve.stopMinutes() + 50)) < 0.05);
        // An injection's data into a pumping test.
        LoggerCurve injection = curve;
        injection.injection = true;
        injection.initialLevel = 6;
        const QString injected = path("injected.csv");
        QVERIFY(TestSupport::WriteFileBytes(
            injected,
            TestSupport::LoggerFileBytes(TestSupport::SampleCurve(injection, 10, 0.001), LoggerLayout{})));
        run = cli({injected, QStringLiteral("--into"), test, QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(
                     QStringLiteral("水位は揚水試験のように下がってから上がるのではなく")),
                 run.err.constData());
    }

    void fifoRefusedAtOnce()
    {
        const QString fifo = path("fifo.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const auto run = cli({fifo, QStringLiteral("--into"), test, QStringLiteral("-o"), out}, 10000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            QString::fromUtf8(run.err).contains(QStringLiteral("水位計のデータのファイルではありません")),
            run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestImportLogger)
#include "tst_importlogger.moc"
