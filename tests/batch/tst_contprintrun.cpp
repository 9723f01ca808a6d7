// SPDX-License-Identifier: GPL-3.0-or-later
// The continuous print run without windows: paths, skips, the boxes it fills and the document state.
#include "batch/contprintrun.h"
#include "core/testfile.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

TestRecord sampleTest(const QString &borehole, float fitPoints)
{
    TestRecord r = TestSupport::HeadedTest(0, {.borehole = borehole,
                                               .depthTop = 3.004f,
                                               .depthBottom = 5.0f,
                                               .initialLevel = 1.25f,
                                               .stableLevel = 4.5f});
    r.FitPoints = fitPoints;
    r.RateRowCount = 2;
    r.RateTime[1] = 5;
    r.RateVolume[1] = 12.3456f;
    r.RateTime[2] = 10;
    r.RateVolume[2] = 11;
    r.RecRowCount = 3;
    const float times[] = {0, 0.5f, 1, 2};
    const float levels[] = {4.5f, 3.9f, 3.2f, 2.5f};
    for (int i = 0; i <= 3; ++i) {
        r.RecTime[static_cast<size_t>(i)] = times[i];
        r.RecLevel[static_cast<size_t>(i)] = levels[i];
    }
    return r;
}

// Records what the run does; the entry boxes behave as the main window's change rules do.
class RecordingTarget : public ContinuousPrintTarget
{
public:
    RecordingTarget(TestRecord &record, DocumentState &document) : boxes(record, document), rec(record) {}
    void setEntryBox(const EntryKey &key, const QString &text) override
    {
        order << EntryControlName(key);
        boxes.setText(key, text);
    }
    void setFolderBox(int series, const QString &text) override
    {
        folders << QStringLiteral("%1:%2").arg(series).arg(text);
    }
    void showStatus(const QString &text) override { statuses << text; }
    void lockA4() override { ++a4; }
    void printSheet() override
    {
        printed << rec.BoreholeNo;
        fitPointsShown << boxes.text("TxtKinji");
    }

    EntryForm boxes;
    TestRecord &rec;
    QStringList order, folders, statuses, printed, fitPointsShown;
    int a4 = 0;
};

} // namespace

class TestContPrintRun : public QObject
{
    Q_OBJECT
private slots:
    void fileName_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("one digit") << "BH1-" << 7 << "BH1-07.HYT";
        QTest::newRow("two digits") << "BH1-" << 42 << "BH1-42.HYT";
        QTest::newRow("three digits") << "X" << 100 << "X100.HYT";
        QTest::newRow("no stem") << "" << 0 << "00.HYT";
    }
    void fileName()
    {
        QFETCH(QString, stem);
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(NumberedTestFileName(stem, n), name);
    }

    void splitBrowsedFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("stem");
        QTest::newRow("series file") << "/data/site/BH1-03.HYT" << true << "/data/site/"
                                     << "BH1-";
        QTest::newRow("no stem") << "/data/03.HYT" << true << "/data/"
                                 << "";
        QTest::newRow("short") << "/data/3.HYT" << false << ""
                               << "";
    }
    void splitBrowsedFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, folder);
        QFETCH(QString, stem);
        QString gotFolder = "unchanged", gotStem = "unchanged";
        QCOMPARE(SplitNumberedTestFile(path, &gotFolder, &gotStem), ok);
        QCOMPARE(gotFolder, ok ? folder : QString("unchanged"));
        QCOMPARE(gotStem, ok ? stem : QString("unchanged"));
    }

    void runOverSeriesWithGaps()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path(); // no trailing "/": the run adds it
        QVERIFY(WriteTestFile(folder + "/BH1-01.HYT", sampleTest("BH-1a", 5)));
        QVERIFY(WriteTestFile(folder + "/BH1-03.HYT", sampleTest("BH-1b", 0)));
        {
            QFile bad(folder + "/BH1-04.HYT");
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("\x81\x81\x81 not a test\r\n");
        }
        QVERIFY(WriteTestFile(folder + "/B-100.HYT", sampleTest("B-100", 4)));

        ContSeriesList series;
        series[0] = {folder, "BH1-", "00", "05"};
        series[1] = {folder, "", "00", "99"};     // empty stem: skipped whole
        series[2] = {folder, "BH1-", "07", "03"}; // first above last: nothing
        series[3] = {folder + "/", "B-", "99", "100"};

        TestRecord record;
        ResetTestRecordAtStartUp(record, 0);
        DocumentState document;
        document.DocumentPath = "/elsewhere/OPEN.HYT";
        AppSettings settings;
        settings.A4Locked = 1;
        RecordingTarget target(record, document);

        const ContinuousPrintCount count = RunContinuousPrint(series, settings, record, document, target, 0);
        QCOMPARE(count.printed, 3);
        QCOMPARE(count.skipped, 5); // 00, 02, 04 (unreadable), 05 and B-99
        QCOMPARE(target.printed, QStringList({"BH-1a", "BH-1b", "B-100"}));
        QCOMPARE(target.fitPointsShown, QStringList({"5", "4", "4"})); // a count of 0 prints with 4
        QCOMPARE(target.a4, 1);
        QCOMPARE(target.folders, QStringList({QStringLiteral("0:%1/").arg(folder)}));
        QCOMPARE(series[0].folder, folder + "/");
        QCOMPARE(series[1].folder, folder); // never reached: no stem
        QCOMPARE(series[2].folder, folder); // never reached: empty range
        QCOMPARE(document.CurrentFilePath, folder + "/B-100.HYT");
        QCOMPARE(document.Modified, int16_t(1));
        QVERIFY(document.DocumentPath.isEmpty());

        QVERIFY(target.statuses.contains("BH1-03.HYT の印刷中"));
        QVERIFY(target.statuses.contains("B-100.HYT の印刷中"));
        QCOMPARE(target.statuses.last(), ContStatusIdle);
        QCOMPARE(target.statuses.count("BH1-02.HYT の印刷中"), 1);
        QVERIFY(!target.statuses.contains("BH1-07.HYT の印刷中"));

        // The boxes show the last printed test in the run's order and the boxes' masks, and the record holds
        // the values read back from them.
        QCOMPARE(target.order.first(), QString("bvno"));
        QCOMPARE(target.order.mid(0, 6),
                 QStringList({"bvno", "TxtKinji", "dept(0)", "dept(1)", "prewl(0)", "prewl(1)"}));
        QCOMPARE(target.order.mid(6, 2), QStringList({"t1(1)", "q1(1)"}));
        QCOMPARE(target.order.mid(22, 2), QStringList({"t2(0)", "wl2(0)"}));
        QCOMPARE(target.order.last(), QString("wl2(29)"));
        QCOMPARE(target.order.size() % 82, 0); // 6 + 16 + 2 + 58 boxes a sheet
        const QList<QPair<QString, QString>> shown = {
            {"bvno", "B-100"},    {"TxtKinji", "4"},    {"dept(0)", "3.00"}, {"dept(1)", "5.00"},
            {"prewl(0)", "1.25"}, {"prewl(1)", "4.50"}, {"t1(1)", "5.0"},    {"q1(1)", "12.346"},
            {"t1(2)", "10.0"},    {"q1(2)", "11.000"},  {"t1(3)", ""},       {"q1(8)", ""},
            {"t2(0)", "0.00"},    {"wl2(0)", "4.500"},  {"t2(1)", "0.50"},   {"wl2(1)", "3.900"},
            {"t2(3)", "2.00"},    {"wl2(3)", "2.500"},  {"t2(4)", ""},       {"wl2(29)", ""}};
        for (const auto &[name, text] : shown)
            QCOMPARE(target.boxes.text(name), text);
        QCOMPARE(record.DepthTop, 3.0f);
        QCOMPARE(record.RateVolume[1], 12.346f);
        const WindowFill fill = target.boxes.fill();
        QVERIFY(fill.rateVolumeFilled[2] && !fill.rateVolumeFilled[3]);
        QVERIFY(fill.recoveryLevelFilled[3] && !fill.recoveryLevelFilled[4]);
    }

    // An "HYTM01" file carries no fit points and no method: after a file marked not analysable, of the
    // other method, it prints with the start values (four fit points, the method the program started
    // with), not with those of the file before.
    void eachFileStartsFromTheStartValues()
    {
        QTemporaryDir dir;
        TestRecord marked = sampleTest("BH-0", AnalysisImpossible);
        marked.Method = 1;
        marked.SurveyName = "前の調査";
        QVERIFY(WriteTestFile(dir.filePath("S-00.HYT"), marked));
        QVERIFY(
            QFile::copy(QStringLiteral(HYTRACE_EXAMPLES_DIR "/old-hytm01.HYT"), dir.filePath("S-01.HYT")));
        ContSeriesList series;
        series[0] = {dir.path(), "S-", "00", "01"};
        TestRecord record;
        ResetTestRecordAtStartUp(record, 1);
        DocumentState document;
        RecordingTarget target(record, document);
        const ContinuousPrintCount count =
            RunContinuousPrint(series, AppSettings{}, record, document, target, 0);
        QCOMPARE(count.printed, 2);
        QCOMPARE(target.printed, QStringList({"BH-0", "B-5"}));
        QCOMPARE(target.fitPointsShown, QStringList({"999", "4"}));
        QCOMPARE(record.Method, int16_t(0));
        QCOMPARE(record.SurveyName, QString());
    }

    void nothingPrintedKeepsTheDocument()
    {
        ContSeriesList series;
        series[0] = {"", "NOSUCH-", "00", "02"}; // empty folder: relative to the current folder
        TestRecord record;
        ResetTestRecordAtStartUp(record, 0);
        DocumentState document;
        document.DocumentPath = "/elsewhere/OPEN.HYT";
        RecordingTarget target(record, document);
        const ContinuousPrintCount count =
            RunContinuousPrint(series, AppSettings{}, record, document, target, 0);
        QCOMPARE(count.printed, 0);
        QCOMPARE(count.skipped, 3);
        QCOMPARE(target.a4, 0);
        QVERIFY(target.folders.isEmpty());
        QCOMPARE(document.CurrentFilePath, QString("NOSUCH-02.HYT"));
        QCOMPARE(document.DocumentPath, QString("/elsewhere/OPEN.HYT"));
        QCOMPARE(document.Modified, int16_t(0));
        QVERIFY(target.order.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestContPrintRun)
#include "tst_contprintrun.moc"
