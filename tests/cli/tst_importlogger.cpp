// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli import-logger run as a process on logger files made from a known test.
#include "loggerfixture.h"
#include "loggerimport.h"
#include "testfile.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;

namespace {

TestSupport::ProgramRun cli(const QStringList &args)
{
    return TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI_PATH),
                                   QStringList{QStringLiteral("import-logger")} + args);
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
            "^stop: 2026/05/11 (00:41:50 \\(line 378|00:42:00 \\(line 379|00:42:10 \\(line 380)\\)\n$"));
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
        // Nothing else of the test changed but the result texts, which are those of the readings written
        // (k 1.03E-03 from 10 l/min), not those the test file carried.
        QCOMPARE(r.RateText, QStringLiteral("10.00"));
        QCOMPARE(r.KMantissaText + u'E' + r.KExponentText, QStringLiteral("1.03E-3"));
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
        QCOMPARE(run.err, QByteArray("stop: 2026/05/11 00:42:00 (line 379)\n"));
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
        QCOMPARE(run.err, QByteArray("stop: 2026/05/11 00:42:10 (line 380)\n"));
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
            << 2 << QStringLiteral("--value head と kpa には --sensor-depth が必要です。");
        QTest::newRow("times of no form")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--times"),
                           QStringLiteral("every=0")}
            << 2 << QStringLiteral("--times every= には 0.01 以上の分数を指定してください。");
        QTest::newRow("average below 0")
            << QStringList{QStringLiteral("LOGGER"), QStringLiteral("--into"), QStringLiteral("TEST"),
                           QStringLiteral("-o"),     QStringLiteral("OUT"),    QStringLiteral("--average"),
                           QStringLiteral("-1")}
            << 2 << QStringLiteral("--average には 0 以上の秒数を指定してください。");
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
            << 1 << QStringLiteral("@test: 9 行目: 時刻の列が見つかりません。");
        QTest::newRow("a column that is not there")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"),      QStringLiteral("@new"),   QStringLiteral("--column"),
                           QStringLiteral("3")}
            << 1 << QStringLiteral("@logger: 値の列は 2 列しかありません。");
        QTest::newRow("a test file that is not there")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@new"),
                           QStringLiteral("-o"), QStringLiteral("@out")}
            << 1 << QString();
        QTest::newRow("over the logger file")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), QStringLiteral("@logger")}
            << 2 << QStringLiteral("OUT.HYT に LOGGER や TEST.HYT と同じファイルは指定できません。");
        QTest::newRow("over the test file")
            << QStringList{QStringLiteral("@logger"), QStringLiteral("--into"), QStringLiteral("@test"),
                           QStringLiteral("-o"), dir.filePath(QStringLiteral("./TEST.HYT"))}
            << 2 << QStringLiteral("OUT.HYT に LOGGER や TEST.HYT と同じファイルは指定できません。");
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
};

QTEST_GUILESS_MAIN(TestImportLogger)
#include "tst_importlogger.moc"
