// SPDX-License-Identifier: GPL-3.0-or-later
// The result list without its window: list lines, the text result list, the comment text, the
// stratum lookup, the selection file and the walk over numbered test files.
#include "cli/analyzecommand.h"
#include "cli/listcommand.h"
#include "core/session.h"
#include "core/textfile.h"
#include "list/comment.h"
#include "list/csvlist.h"
#include "list/evaluation.h"
#include "list/listselection.h"
#include "list/textlist.h"
#include "tests/list/fixtures.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace ListFixtures;

namespace {
using TestSupport::Cp932Bytes;
using TestSupport::FileBytes;

void writeTest(const QString &path, TestRecord record)
{
    QString error;
    QVERIFY2(WriteTestFile(path, record, &error), qPrintable(error));
}

// A record already analysed, with chosen k texts and mean rate.
struct Analysed
{
    TestRecord record = pumpingTest();
    AnalysisResult analysis;
};

Analysed analysed(float meanRate, int testKind = 0)
{
    Analysed a;
    a.record.TestKind = static_cast<int16_t>(testKind);
    a.record.KMantissaText = QStringLiteral("1.23");
    a.record.KExponentText = QStringLiteral("-5");
    a.analysis.MeanRate = meanRate;
    return a;
}

struct RunFixture
{
    Session session;
    StrataState strata;
    ListState list;
    ListBoxes boxes;
    QStringList statuses;
    QList<QPair<int, QString>> folderChanges;
    ListRun run{session, strata, list, boxes, true, {}, {}, {}, {}};

    RunFixture()
    {
        session.OwnerLine = DefaultOwnerLine;
        boxes.title = DefaultListTitle;
        run.status = [this](const QString &text) { statuses << text; };
        run.folderChanged = [this](int row, const QString &folder) { folderChanges.append({row, folder}); };
    }
};
} // namespace

class TestListCore : public QObject
{
    Q_OBJECT
private slots:
    void rateColumn_data();
    void rateColumn();
    void perMetreRateOfTheInterval_data();
    void perMetreRateOfTheInterval();
    void kColumns();
    void textLineOf64Characters();
    void headingWithoutPadding_data();
    void headingWithoutPadding();
    void emptyListHasThreeLines();
    void unitLinePerMetre();
    void stratumLookup_data();
    void stratumLookup();
    void rateWords_data();
    void rateWords();
    void rateSentence_data();
    void rateSentence();
    void kWords_data();
    void kWords();
    void kSentenceNotAnalysable_data();
    void kSentenceNotAnalysable();
    void recoveryWords_data();
    void recoveryWords();
    void headGrades_data();
    void headGrades();
    void fiveLineCommentBlock();
    void boreholesDifferingInCaseShareOneHeading();
    void commentWithoutFilesHoldsOnlyTheLastLine();
    void selectionFileRoundTrip();
    void shortSelectionFileLeavesRowsEmpty();
    void unwritableSelectionFileKeepsTheSelection();
    void seriesGivesLinesInOrder();
    void zeroPumpingTimeAndZeroLength();
    void flatRecoveryHasNoK();
    void moreFilesThanTheTablesHold();
    void eachFileListedAsAlone();
    void hugeBoreholeNumbersKeepTheListSmall();
    void commandLineTakesRelativeFoldersFromTheCurrentFolder();
    void commandLineUsage();
    void csvField_data();
    void csvField();
    void csvTextField_data();
    void csvTextField();
    void csvCellsAreNeverFormulas();
    void conductivityNumber_data();
    void conductivityNumber();
    void csvSeriesByteForByte();
    void csvHasTheTextListsRowsAndStop();
};

void TestListCore::rateColumn_data()
{
    QTest::addColumn<float>("meanRate");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("perMetre");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pumping") << 1.5f << 0 << false << QStringLiteral("   1.500 ");
    QTest::newRow("injection") << 1.5f << 1 << false << QStringLiteral("  (1.500)");
    QTest::newRow("per metre over 10.00-12.00") << 3.0f << 0 << true << QStringLiteral("   1.500 ");
    QTest::newRow("wider than the field") << 123456.0f << 0 << false << QStringLiteral("123456.000 ");
    QTest::newRow("no pumping time") << std::numeric_limits<float>::infinity() << 0 << false
                                     << QStringLiteral("       － ");
}

void TestListCore::rateColumn()
{
    QFETCH(float, meanRate);
    QFETCH(int, kind);
    QFETCH(bool, perMetre);
    Analysed a = analysed(meanRate, kind);
    const ListLine line = MakeListLine(a.record, a.analysis, {.perMetre = perMetre}, StratumTable{});
    QFETCH(QString, expected);
    QCOMPARE(line[ColRate], expected);
}

// The rate per metre divides by the interval's length whichever depth is given first; the list line,
// the CSV cell and the comment's rate show the same digits.
void TestListCore::perMetreRateOfTheInterval_data()
{
    QTest::addColumn<float>("meanRate");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<float>("commentRate");
    QTest::newRow("10.33 to 12.91") << 3.0f << 10.33f << 12.91f << QStringLiteral("   1.163 ")
                                    << QStringLiteral("1.163") << 1.16279078f;
    QTest::newRow("reversed") << 3.0f << 12.5f << 10.0f << QStringLiteral("   1.200 ")
                              << QStringLiteral("1.200") << 1.20000005f;
    QTest::newRow("a centimetre") << 2.345f << 12.34f << 12.35f << QStringLiteral(" 234.495 ")
                                  << QStringLiteral("234.495") << 234.494629f;
    QTest::newRow("0.01 to 80") << 3.921f << 0.01f << 80.0f << QStringLiteral("   0.049 ")
                                << QStringLiteral("0.049") << 0.0490186289f;
    QTest::newRow("beyond the masks") << 1.0f << 10.004f << 11.456f << QStringLiteral("   0.689 ")
                                      << QStringLiteral("0.689") << 0.688704967f;
    QTest::newRow("no length") << 3.0f << 5.0f << 5.0f << QStringLiteral("       － ") << QStringLiteral("")
                               << 3.0f;
}

void TestListCore::perMetreRateOfTheInterval()
{
    QFETCH(float, meanRate);
    QFETCH(float, top);
    QFETCH(float, bottom);
    Analysed a = analysed(meanRate);
    a.record.DepthTop = top;
    a.record.DepthBottom = bottom;
    const QString line = MakeListLine(a.record, a.analysis, {.perMetre = true}, StratumTable{})[ColRate];
    const QString csv = CsvListRow(a.record, a.analysis, true, QString(), QString()).split(u',').value(4);
    QTEST(line, "line");
    QTEST(csv, "csv");
    QFETCH(float, commentRate);
    QVERIFY2(MakeCommentInterval(a.record, a.analysis, 0, true, {}, false, {}).rate == commentRate,
             "the comment's rate, bit for bit");
}

void TestListCore::kColumns()
{
    Analysed a = analysed(1.0f);
    QCOMPARE(MakeListLine(a.record, a.analysis, {}, {})[ColKMantissa], QStringLiteral("1.23×10"));
    QCOMPARE(MakeListLine(a.record, a.analysis, {.exponentE = true}, {})[ColKMantissa],
             QStringLiteral("1.23E"));
    a.record.FitPoints = AnalysisImpossible;
    const ListLine line = MakeListLine(a.record, a.analysis, {.exponentE = true}, {});
    QCOMPARE(line[ColKMantissa], QStringLiteral("    －  "));
    QCOMPARE(line[ColKExponent], QStringLiteral("  "));
}

void TestListCore::textLineOf64Characters()
{
    Analysed a = analysed(2.345f);
    a.record.DepthBottom = 12.5f;
    StratumTable table;
    table.StratumDepth[0] = 20.0f;
    table.StratumName[0] = QStringLiteral("砂質土");
    ListState list;
    list.Lines[0] = MakeListLine(a.record, a.analysis, {.exponentE = true, .withStratum = true}, table);
    list.LineCount = 1;
    list.BoreholeWidth = 4;
    const QString expected =
        QStringLiteral("No.1   10.00～ 12.50     2.345   1.23E-5     3.45      4.56   砂質土");
    QCOMPARE(expected.size(), 64);
    QCOMPARE(TextResultListLine(list.Lines[0], 4), expected);
    const QByteArray bytes = Cp932Bytes(TextResultListText(list, false));
    QVERIFY(bytes.endsWith(Cp932Bytes(expected) + "\r\n"));
}

void TestListCore::headingWithoutPadding_data()
{
    QTest::addColumn<QString>("borehole");
    QTest::addColumn<QString>("heading");
    QTest::newRow("four characters") << QStringLiteral("No.1") << QStringLiteral("孔番      試験深度");
    QTest::newRow("two characters") << QStringLiteral("B1") << QStringLiteral("孔番      試験深度");
    QTest::newRow("six characters") << QStringLiteral("BH-101") << QStringLiteral("孔番        試験深度");
}

void TestListCore::headingWithoutPadding()
{
    QFETCH(QString, borehole);
    ListState list;
    list.LineCount = 1;
    list.Lines[0][ColBorehole] = borehole;
    list.BoreholeWidth = static_cast<int>(borehole.size());
    const QStringList lines = TextResultListText(list, false).split(QStringLiteral("\r\n"));
    QFETCH(QString, heading);
    QVERIFY(lines.at(1).startsWith(heading));
    QVERIFY(lines.at(2).startsWith(QString(list.BoreholeWidth, u' ') + QStringLiteral("       (GL-m)")));
}

void TestListCore::emptyListHasThreeLines()
{
    QTemporaryDir dir;
    ListState list;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(WriteTextResultList(path, list, false));
    const QByteArray expected = Cp932Bytes(
        QStringLiteral("表　　簡易揚水試験結果一覧\r\n"
                       "孔番      試験深度    揚(注)水量  透水係数   平衡水位  回復水位  地層区分\r\n"
                       "       (GL-m)   \u3000 (l/min) \u3000 k(cm/sec)   (GL-m)    (GL-m)\r\n"));
    QCOMPARE(FileBytes(path), expected);
    QVERIFY(!WriteTextResultList(dir.filePath(QStringLiteral("missing/list.txt")), list, false));
}

void TestListCore::unitLinePerMetre()
{
    const QStringList lines = TextResultListText(ListState{}, true).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(2),
             QStringLiteral("       (GL-m)   \u3000(l/min/m)\u3000 k(cm/sec)   (GL-m)    (GL-m)"));
}

void TestListCore::stratumLookup_data()
{
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bottom on a boundary counts inside") << 3.0f << 5.0f << QStringLiteral("砂質土");
    QTest::newRow("across a boundary") << 4.0f << 6.0f << QStringLiteral("砂質土～礫混り土");
    QTest::newRow("top on a boundary belongs below") << 2.0f << 4.0f << QStringLiteral("砂質土");
    QTest::newRow("deeper than every row") << 12.0f << 14.0f << QStringLiteral("礫混り土");
    QTest::newRow("first layer") << 0.5f << 1.5f << QStringLiteral("粘性土");
}

void TestListCore::stratumLookup()
{
    QFETCH(float, top);
    QFETCH(float, bottom);
    QFETCH(QString, expected);
    QCOMPARE(StratumText(threeLayers(), top, bottom), expected);
}

void TestListCore::rateWords_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("injection");
    QTest::addColumn<QString>("words");
    QTest::newRow("5") << 5.0f << false << QStringLiteral("極めて多い。");
    QTest::newRow("4.99") << 4.99f << false << QStringLiteral("多い。");
    QTest::newRow("2") << 2.0f << false << QStringLiteral("多い。");
    QTest::newRow("0.5") << 0.5f << false << QStringLiteral("それほど多くない。");
    QTest::newRow("0.1") << 0.1f << false << QStringLiteral("少ない。");
    QTest::newRow("0.004 is not zero") << 0.004f << false << QStringLiteral("極めて少ない。");
    QTest::newRow("negative takes its size") << -2.5f << true << QStringLiteral("多い。");
    QTest::newRow("0 pumping") << 0.0f << false << QStringLiteral("極めて可採水は認められない。");
    QTest::newRow("0 injection") << 0.0f << true << QStringLiteral("極めて浸透しない。");
}

void TestListCore::rateWords()
{
    QFETCH(float, rate);
    QFETCH(bool, injection);
    QFETCH(QString, words);
    QCOMPARE(RateWords(rate, injection), words);
}

void TestListCore::rateSentence_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("0.004 prints as 0.00")
        << 0.004f << 0 << QStringLiteral("\n　揚水量は0.00(l/min)と極めて少ない。透水係数は");
    QTest::newRow("injection of nothing")
        << 0.0f << 1 << QStringLiteral("\n　注水量は0.00(l/min)と極めて浸透しない。透水係数は");
}

void TestListCore::rateSentence()
{
    QFETCH(float, rate);
    QFETCH(int, kind);
    QFETCH(QString, sentence);
    Analysed a = analysed(rate, kind);
    const std::vector<CommentInterval> one{
        MakeCommentInterval(a.record, a.analysis, 0, false, {}, false, {})};
    QVERIFY(CommentBlock(one, 0, false).contains(sentence));
}

void TestListCore::kWords_data()
{
    QTest::addColumn<float>("k");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("clay");
    const QString veryEasy = QStringLiteral("かなり易透水性である。");
    const QString easy = QStringLiteral("易透水性である。");
    const QString clayVeryEasy = QStringLiteral("粘性土地盤としてはかなり易透水性である。");
    const QString clayEasy = QStringLiteral("粘性土地盤としては易透水性である。");
    const QString hard = QStringLiteral("難透水性である。");
    const QString veryHard = QStringLiteral("かなり難透水性である。");
    const QString tight = QStringLiteral("ほぼ不透水である。");
    QTest::newRow("0.1") << 0.1f << veryEasy << clayVeryEasy;
    QTest::newRow("0.05") << 0.05f << easy << clayVeryEasy;
    QTest::newRow("0.001") << 0.001f << easy << clayEasy;
    QTest::newRow("0.0005") << 0.0005f << hard << clayEasy;
    QTest::newRow("0.00001") << 0.00001f << hard << hard;
    QTest::newRow("just below 0.00001") << std::nextafter(0.00001f, 0.0f) << veryHard << veryHard;
    QTest::newRow("0.0000001") << 0.0000001f << veryHard << veryHard;
    QTest::newRow("below 0.0000001") << 0.00000009f << tight << tight;
}

void TestListCore::kWords()
{
    QFETCH(float, k);
    QFETCH(QString, plain);
    QCOMPARE(KWords(k, false), plain);
    QFETCH(QString, clay);
    QCOMPARE(KWords(k, true), clay);
}

void TestListCore::kSentenceNotAnalysable_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("clay");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("much water") << 1.0f << false
                                << QStringLiteral("透水係数は計算不能でかなり易透水性である。");
    QTest::newRow("much water, clay")
        << 3.0f << true << QStringLiteral("透水係数は計算不能で粘性土地盤としてはかなり易透水性である。");
    QTest::newRow("little water") << 0.5f << false
                                  << QStringLiteral("透水係数は計算不能でほぼ不透水である。");
    QTest::newRow("little water, clay")
        << 0.5f << true << QStringLiteral("透水係数は計算不能でほぼ不透水である。");
}

void TestListCore::kSentenceNotAnalysable()
{
    QFETCH(float, rate);
    QFETCH(bool, clay);
    Analysed a = analysed(rate);
    a.record.FitPoints = AnalysisImpossible;
    const std::vector<CommentInterval> one{
        MakeCommentInterval(a.record, a.analysis, 0, false, {}, false, {})};
    QFETCH(QString, sentence);
    QVERIFY(CommentBlock(one, 0, clay).contains(sentence + u'\n'));
}

void TestListCore::recoveryWords_data()
{
    QTest::addColumn<bool>("injection");
    QTest::addColumn<float>("level");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("stable");
    QTest::addColumn<QString>("words");
    QTest::newRow("pumping below 1") << false << 0.9f << 1.0f << 5.0f << QStringLiteral("極めて高い。");
    QTest::newRow("pumping below 0.2 T") << false << 3.9f << 20.0f << 5.0f << QStringLiteral("極めて高い。");
    QTest::newRow("pumping below 0.5 T") << false << 4.56f << 10.0f << 3.45f << QStringLiteral("高い。");
    QTest::newRow("pumping below 0.9 S") << false << 3.0f << 4.0f << 4.0f << QStringLiteral("低い。");
    QTest::newRow("pumping otherwise") << false << 4.0f << 4.0f << 4.0f << QStringLiteral("極めて低い。");
    QTest::newRow("injection below 1") << true << 0.5f << 1.0f << 5.0f << QStringLiteral("低下しない。");
    QTest::newRow("injection below 0.3 T")
        << true << 2.9f << 10.0f << 5.0f << QStringLiteral("あまり低下しない。");
    QTest::newRow("injection below 0.8 S") << true << 3.0f << 4.0f << 4.0f << QStringLiteral("低い。");
    QTest::newRow("injection otherwise") << true << 3.5f << 4.0f << 4.0f << QStringLiteral("極めて低い。");
}

void TestListCore::recoveryWords()
{
    CommentInterval in;
    QFETCH(bool, injection);
    in.injection = injection;
    QFETCH(float, level);
    in.recoveryLevel = level;
    QFETCH(float, top);
    in.top = top;
    QFETCH(float, stable);
    in.stableLevel = stable;
    QFETCH(QString, words);
    QCOMPARE(RecoveryWords(in), words);
}

void TestListCore::headGrades_data()
{
    QTest::addColumn<float>("deeperLevel");
    QTest::addColumn<bool>("deeperInjection");
    QTest::addColumn<int>("upperRow");
    QTest::addColumn<int>("grade");
    QTest::newRow("clearly higher") << 4.2f << false << 0 << 2;
    QTest::newRow("higher") << 4.7f << false << 0 << 1;
    QTest::newRow("lower") << 5.1f << false << 0 << 0;
    QTest::newRow("injection interval") << 4.2f << true << 0 << 0;
    QTest::newRow("shallower interval of another row") << 4.2f << false << 1 << 0;
}

void TestListCore::headGrades()
{
    CommentInterval upper;
    upper.borehole = QStringLiteral("No.1");
    QFETCH(int, upperRow);
    upper.row = upperRow;
    upper.top = 5;
    upper.bottom = 6;
    upper.middle = 5.5f;
    upper.recoveryLevel = 5.0f;
    upper.kValue = 0.001f;
    CommentInterval deeper = upper;
    deeper.row = 0;
    deeper.top = 10;
    deeper.bottom = 12;
    deeper.middle = 11;
    QFETCH(float, deeperLevel);
    deeper.recoveryLevel = deeperLevel;
    QFETCH(bool, deeperInjection);
    deeper.injection = deeperInjection;
    const std::vector<CommentInterval> intervals{upper, deeper};
    QFETCH(int, grade);
    QCOMPARE(HeadGrade(intervals, 1), grade);
    QVERIFY(CommentBlock(intervals, 1, false).endsWith(HeadSentence(grade)));
    QVERIFY(!CommentBlock(intervals, 0, false).contains(QStringLiteral("水頭")));
}

void TestListCore::fiveLineCommentBlock()
{
    Analysed a = analysed(2.345f);
    StratumTable table;
    table.StratumDepth[0] = 20.0f;
    table.StratumName[0] = QStringLiteral("砂質土");
    const std::vector<CommentInterval> one{
        MakeCommentInterval(a.record, a.analysis, 0, false, {}, true, table)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Comment.txt"));
    QVERIFY(WriteCp932File(path, CommentFileText(one, false, DefaultOwnerLine)));
    const QByteArray expected = Cp932Bytes(
        QStringLiteral("・No.1\n"
                       "　(深度10.00～12.00ｍ)\n"
                       "　揚水量は2.35(l/min)と多い。透水係数は1.23×10-5(cm/sec)で難透水性である。\n"
                       "　平衡水位は3.45ｍ。回復水位は4.56ｍと高い。\n"
                       "　この区間は砂質土に当たる。\r\n"
                       "Created by Hytrace/") +
        DefaultOwnerLine + QStringLiteral("\r\n"));
    QCOMPARE(FileBytes(path), expected);
}

void TestListCore::boreholesDifferingInCaseShareOneHeading()
{
    Analysed a = analysed(1.0f);
    a.record.BoreholeNo = QStringLiteral(" bh-1 ");
    QCOMPARE(MakeCommentInterval(a.record, a.analysis, 0, false, {}, false, {}).borehole,
             QStringLiteral("bh-1"));
    const CommentInterval first = MakeCommentInterval(a.record, a.analysis, 0, false, {}, false, {});
    a.record.BoreholeNo = QStringLiteral("BH-1");
    const CommentInterval second = MakeCommentInterval(a.record, a.analysis, 0, false, {}, false, {});
    const QString text = CommentFileText({first, second}, false, DefaultOwnerLine);
    QCOMPARE(text.count(u'・'), 1);
    QVERIFY(text.startsWith(QStringLiteral("・bh-1\n")));
}

void TestListCore::commentWithoutFilesHoldsOnlyTheLastLine()
{
    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.boxes.rows[0].Stem = QStringLiteral("NONE-");
    f.boxes.rows[0].Folder = app.path();
    QCOMPARE(MakeCommentText(f.run),
             QStringLiteral("Created by Hytrace/") + DefaultOwnerLine + QStringLiteral("\r\n"));
    QVERIFY(QFile::exists(app.filePath(ListSelectionFileName)));
}

void TestListCore::selectionFileRoundTrip()
{
    QTemporaryDir app;
    ListBoxes boxes;
    boxes.title = QStringLiteral("表1, 試験結果");
    boxes.rows[2] = {QStringLiteral("/data/地点A/"), QStringLiteral("BH1-"), QStringLiteral("/data/BH1.CLM")};
    ListState state;
    QString folder = app.path();
    QVERIFY(SaveListSelection(boxes, state, folder));
    QCOMPARE(folder, app.path() + u'/');
    const QByteArray expected = Cp932Bytes(QStringLiteral("\"表1, 試験結果\"\r\n"
                                                          "\"\",\"\",\"\"\r\n"
                                                          "\"\",\"\",\"\"\r\n"
                                                          "\"/data/地点A/\",\"BH1-\",\"/data/BH1.CLM\"\r\n"
                                                          "\"\",\"\",\"\"\r\n"
                                                          "\"\",\"\",\"\"\r\n"));
    QCOMPARE(FileBytes(ListSelectionFilePath(folder)), expected);
    ListState read;
    QVERIFY(ReadListSelection(ListSelectionFilePath(folder), read));
    QCOMPARE(read.ListTitle, boxes.title);
    QCOMPARE(read.Selection[2].Folder, boxes.rows[2].Folder);
    QCOMPARE(read.Selection[2].Stem, boxes.rows[2].Stem);
    QCOMPARE(read.Selection[2].StratumFile, boxes.rows[2].StratumFile);
}

void TestListCore::shortSelectionFileLeavesRowsEmpty()
{
    QTemporaryDir app;
    const QString path = app.filePath(ListSelectionFileName);
    ListState state;
    state.Selection[3].Stem = QStringLiteral("OLD-");
    QVERIFY(WriteCp932File(path, QStringLiteral("\"題\"\r\n\"/a/\",\"A-\"\r\n")));
    QVERIFY(ReadListSelection(path, state));
    QCOMPARE(state.ListTitle, QStringLiteral("題"));
    QCOMPARE(state.Selection[0].Folder, QStringLiteral("/a/"));
    QCOMPARE(state.Selection[0].Stem, QStringLiteral("A-"));
    QVERIFY(state.Selection[0].StratumFile.isEmpty());
    QVERIFY(state.Selection[3].Stem.isEmpty());

    // An empty file, or one that is not code page 932, changes nothing.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\"\x81\"\r\n")}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QVERIFY(!ReadListSelection(path, state));
        QCOMPARE(state.ListTitle, QStringLiteral("題"));
    }
}

void TestListCore::unwritableSelectionFileKeepsTheSelection()
{
    ListBoxes boxes;
    boxes.title = QStringLiteral("題");
    boxes.rows[0].Stem = QStringLiteral("A-");
    ListState state;
    QString folder = QStringLiteral("/nonexistent-folder-of-hytrace");
    QVERIFY(!SaveListSelection(boxes, state, folder));
    QCOMPARE(state.ListTitle, QStringLiteral("題"));
    QCOMPARE(state.Selection[0].Stem, QStringLiteral("A-"));
}

void TestListCore::seriesGivesLinesInOrder()
{
    QTemporaryDir data;
    for (int n : {10, 0, 3}) {
        TestRecord r = pumpingTest();
        r.BoreholeNo = QStringLiteral("BH-%1").arg(n);
        r.DepthTop = static_cast<float>(n);
        r.DepthBottom = static_cast<float>(n + 1);
        writeTest(data.filePath(QStringLiteral("BH1-%1.HYT").arg(n, 2, 10, QChar(u'0'))), r);
    }
    QVERIFY(WriteCp932File(data.filePath(QStringLiteral("BH1-05.HYT")), QStringLiteral("not a test\r\n")));
    StrataState strata;
    strata.table = threeLayers();
    strata.StratumFilePath = data.filePath(QStringLiteral("BH1.CLM"));
    QVERIFY(WriteStratumFile(strata));

    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.session.settings.KExponentStyle = 1;
    f.boxes.rows[1] = {data.path(), QStringLiteral("BH1-"), strata.StratumFilePath};
    int handedOver = -1;
    f.run.printedList = [&] { handedOver = 0; };
    f.run.textList = [&] { handedOver = 1; };
    EvaluateResultList(ListOutput::Printed, f.run);
    QCOMPARE(handedOver, 0);
    QCOMPARE(f.list.LineCount, 3);
    QVERIFY(f.list.Lines[0][ColKMantissa].endsWith(QStringLiteral("×10"))); // the printed list always
    EvaluateResultList(ListOutput::Text, f.run);

    QCOMPARE(handedOver, 1);
    QCOMPARE(f.list.LineCount, 3);
    QCOMPARE(f.list.BoreholeWidth, 5);
    QCOMPARE(f.list.Lines[0][ColBorehole], QStringLiteral("BH-0"));
    QCOMPARE(f.list.Lines[1][ColBorehole], QStringLiteral("BH-3"));
    QCOMPARE(f.list.Lines[2][ColBorehole], QStringLiteral("BH-10"));
    QCOMPARE(f.list.Lines[0][ColStratum], QStringLiteral("粘性土"));
    QCOMPARE(f.list.Lines[1][ColStratum], QStringLiteral("砂質土"));
    QCOMPARE(f.list.Lines[2][ColStratum], QStringLiteral("礫混り土"));
    QCOMPARE(f.list.Lines[0][ColRate], QStringLiteral("   1.500 "));
    QVERIFY(f.list.Lines[0][ColKMantissa].endsWith(QStringLiteral("E")));

    // The folder gained its separator, visibly; the status line named every candidate in turn.
    QCOMPARE(f.boxes.rows[1].Folder, data.path() + u'/');
    QCOMPARE(f.folderChanges.size(), 1); // once, in the first run
    QCOMPARE(f.folderChanges.at(0).first, 1);
    QVERIFY(f.statuses.contains(QStringLiteral("BH1-07.HYT の計算中")));
    QCOMPARE(f.statuses.count(QStringLiteral("BH1-07.HYT の計算中")), 2);
    QCOMPARE(f.statuses.constLast(), ListIdleStatus);
    QCOMPARE(f.session.document.CurrentFilePath, data.path() + QStringLiteral("/BH1-99.HYT"));
    QCOMPARE(f.strata.StratumFilePath, strata.StratumFilePath);
    QCOMPARE(f.list.Selection[1].Stem, QStringLiteral("BH1-"));
    QVERIFY(QFile::exists(app.filePath(ListSelectionFileName)));
}

void TestListCore::zeroPumpingTimeAndZeroLength()
{
    QTemporaryDir data;
    TestRecord noTime = pumpingTest();
    noTime.RateRowCount = 0; // no pumping row: the mean rate has no time to divide by
    writeTest(data.filePath(QStringLiteral("Z-00.HYT")), noTime);
    TestRecord noLength = pumpingTest();
    noLength.DepthBottom = noLength.DepthTop;
    writeTest(data.filePath(QStringLiteral("Z-01.HYT")), noLength);

    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.session.PerMetreRate = 1;
    f.boxes.rows[0] = {data.path(), QStringLiteral("Z-"), QString()};
    EvaluateResultList(ListOutput::Text, f.run);
    QCOMPARE(f.list.LineCount, 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(f.list.Lines[static_cast<size_t>(i)][ColRate], QStringLiteral("       － "));
        QCOMPARE(f.list.Lines[static_cast<size_t>(i)][ColKMantissa], QStringLiteral("    －  "));
    }
    const QString comment = MakeCommentText(f.run);
    QCOMPARE(comment.count(QStringLiteral("揚水量は0.00(l/min)と極めて可採水は認められない。")), 1);
    QCOMPARE(comment.count(QStringLiteral("揚水量は1.50(l/min)とそれほど多くない。")), 1);
}

// A level that does not move has no Δs' and so no k, in every list: not the rounding residue's k.
void TestListCore::flatRecoveryHasNoK()
{
    QTemporaryDir data;
    TestRecord flat = pumpingTest();
    TestSupport::SetReadings(
        flat,
        {{0.5f, 4.567f}, {1, 4.567f}, {1.5f, 4.567f}, {2, 4.567f}, {3, 4.567f}, {5, 4.567f}, {8, 4.567f}});
    writeTest(data.filePath(QStringLiteral("F-00.HYT")), flat);
    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.boxes.rows[0] = {data.path(), QStringLiteral("F-"), QString()};
    EvaluateResultList(ListOutput::Text, f.run);
    QCOMPARE(f.list.LineCount, 1);
    QCOMPARE(f.list.Lines[0][ColKMantissa], QStringLiteral("    －  "));
    QCOMPARE(f.list.CsvRows[0].split(u',').at(5), QString());
    QVERIFY(MakeCommentText(f.run).contains(QStringLiteral("透水係数は計算不能で")));
}

void TestListCore::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QStringLiteral("No.1") << QStringLiteral("No.1");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks stay unquoted") << QStringLiteral(" 砂 礫 ") << QStringLiteral(" 砂 礫 ");
    QTest::newRow("comma") << QStringLiteral("砂,礫") << QStringLiteral("\"砂,礫\"");
    QTest::newRow("quote") << QStringLiteral("粘土\"A\"") << QStringLiteral("\"粘土\"\"A\"\"\"");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
}

void TestListCore::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvField(text), field);
}

// OWASP's guidance on CSV injection: a text cell that a spreadsheet would take for a formula is
// written quoted after a "'"; every other text as CsvField writes it.
void TestListCore::csvTextField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("formula") << QStringLiteral("=1+2") << QStringLiteral("\"'=1+2\"");
    QTest::newRow("command") << QStringLiteral("=cmd|' /C calc'!A0")
                             << QStringLiteral("\"'=cmd|' /C calc'!A0\"");
    QTest::newRow("plus") << QStringLiteral("+81") << QStringLiteral("\"'+81\"");
    QTest::newRow("minus") << QStringLiteral("-1") << QStringLiteral("\"'-1\"");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("\"'@SUM(A1)\"");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("\"'\t=1\"");
    QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    QTest::newRow("quotes inside") << QStringLiteral("=\"a\",b") << QStringLiteral("\"'=\"\"a\"\",b\"");
    QTest::newRow("not at the start") << QStringLiteral("B-1=2") << QStringLiteral("B-1=2");
    QTest::newRow("full-width equals") << QStringLiteral("＝1") << QStringLiteral("＝1");
    QTest::newRow("path") << QStringLiteral("/data/B-1.HYT") << QStringLiteral("/data/B-1.HYT");
    QTest::newRow("empty") << QString() << QString();
}

void TestListCore::csvTextField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvTextField(text), field);
}

// A row of hostile texts: its text cells are text, its numbers, negative ones too, numbers.
void TestListCore::csvCellsAreNeverFormulas()
{
    TestRecord r = pumpingTest();
    r.BoreholeNo = QStringLiteral("=cmd|' /C calc'!A0");
    r.InitialLevel = -1.5f;
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QVERIFY(FitRecovery(r, a));
    const QString row = CsvListRow(r, a, false, QStringLiteral("@砂"), QStringLiteral("+/x/=1.HYT"));
    QVERIFY2(row.startsWith(QStringLiteral("\"'=cmd|' /C calc'!A0\",10.00,12.00,揚水,1.500,")),
             qPrintable(row));
    QVERIFY2(row.endsWith(QStringLiteral(",-1.50,3.45,4.56,\"'@砂\",\"'+/x/=1.HYT\"")), qPrintable(row));
}

void TestListCore::conductivityNumber_data()
{
    QTest::addColumn<QString>("mantissa");
    QTest::addColumn<QString>("exponent");
    QTest::addColumn<QString>("number");
    QTest::newRow("1.63E-04") << "1.63"
                              << "-4"
                              << "1.63E-04";
    QTest::newRow("mantissa rounded up to ten") << "10.00"
                                                << "-5"
                                                << "1.00E-04";
    QTest::newRow("exponent of two digits") << "2.50"
                                            << "-12"
                                            << "2.50E-12";
    QTest::newRow("positive exponent") << "3.00"
                                       << "0"
                                       << "3.00E+00";
}

void TestListCore::conductivityNumber()
{
    QFETCH(QString, mantissa);
    QFETCH(QString, exponent);
    QFETCH(QString, number);
    QCOMPARE(ConductivityNumberText(mantissa, exponent), number);
    QCOMPARE(number.toDouble(), (mantissa + u'E' + exponent).toDouble());
}

// Three tests: a pumping test, an injection test whose borehole number holds a comma, one marked as not
// analysable. The stratum names (in memory: the row's stratum file does not exist) hold a comma and
// double quotes.
void TestListCore::csvSeriesByteForByte()
{
    QTemporaryDir data;
    writeTest(data.filePath(QStringLiteral("S-00.HYT")), pumpingTest());
    TestRecord injection = pumpingTest();
    injection.BoreholeNo = QStringLiteral("No,2");
    injection.TestKind = 1;
    injection.DepthTop = 12.0f;
    injection.DepthBottom = 14.0f;
    writeTest(data.filePath(QStringLiteral("S-01.HYT")), injection);
    TestRecord marked = pumpingTest();
    marked.FitPoints = AnalysisImpossible;
    writeTest(data.filePath(QStringLiteral("S-03.HYT")), marked);

    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.strata.table.StratumDepth[0] = 11.0f;
    f.strata.table.StratumName[0] = QStringLiteral("砂,礫");
    f.strata.table.StratumDepth[1] = 20.0f;
    f.strata.table.StratumName[1] = QStringLiteral("粘土\"混り\"");
    f.boxes.rows[0] = {data.path(), QStringLiteral("S-"), data.filePath(QStringLiteral("none.CLM"))};
    EvaluateResultList(ListOutput::Text, f.run);
    QCOMPARE(f.list.LineCount, 3);
    // The pumping test's k as the text list shows it: 25 cm3/s over 200 cm, the first window's
    // ds' of 195.9 cm, so k = 57.5 / (12.56636 x 200 x 195.9) = 1.17E-04. That window's four readings
    // scatter by SE = 2.876 cm about their line: ds' 195.9 -/+ 4.303 x 2.876 gives k from 1.10E-04 to
    // 1.25E-04; the test marked as not analysable has neither bound.
    QCOMPARE(f.list.Lines[0][ColKMantissa] + f.list.Lines[0][ColKExponent], QStringLiteral("1.17×10-4"));

    const QString folder = data.path() + u'/';
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "孔番,試験深度上端 (GL-m),試験深度下端 (GL-m),試験,揚(注)水量 (l/min),透水係数 k (cm/sec),"
        "k の95%信頼区間 下限 (cm/sec),k の95%信頼区間 上限 (cm/sec),"
        "試験前水位 (GL-m),平衡水位 (GL-m),回復水位 (GL-m),地層区分,ファイル\r\n"
        "No.1,10.00,12.00,揚水,1.500,1.17E-04,1.10E-04,1.25E-04,3.00,3.45,4.56,\"砂,礫～粘土\"\"混り\"\"\"," +
        (folder + QStringLiteral("S-00.HYT")).toUtf8() +
        "\r\n"
        "\"No,2\",12.00,14.00,注水,1.500,1.17E-04,1.10E-04,1.25E-04,3.00,3.45,4.56,\"粘土\"\"混り\"\"\"," +
        (folder + QStringLiteral("S-01.HYT")).toUtf8() +
        "\r\n"
        "No.1,10.00,12.00,揚水,1.500,,,,3.00,3.45,4.56,\"砂,礫～粘土\"\"混り\"\"\"," +
        (folder + QStringLiteral("S-03.HYT")).toUtf8() + "\r\n";
    const QString path = data.filePath(QStringLiteral("list.csv"));
    QVERIFY(WriteCsvResultList(path, f.list, false));
    QCOMPARE(FileBytes(path), expected);

    // Per metre: the rate over the 2 m interval and its unit in the header.
    f.session.PerMetreRate = 1;
    EvaluateResultList(ListOutput::Text, f.run);
    const QByteArray perMetre = CsvResultListBytes(f.list, true);
    QVERIFY(perMetre.contains("揚(注)水量 (l/min/m)"));
    QVERIFY(perMetre.contains("\r\nNo.1,10.00,12.00,揚水,0.750,1.17E-04,1.10E-04,1.25E-04,"));
}

// The rows, the 201-line stop and its warning are the text list's.
void TestListCore::csvHasTheTextListsRowsAndStop()
{
    QTemporaryDir data;
    const QString text = TestFileText(pumpingTest());
    for (int n = 0; n <= 99; ++n)
        QVERIFY(WriteCp932File(data.filePath(QStringLiteral("M-%1.HYT").arg(n, 2, 10, QChar(u'0'))), text));
    QVERIFY(WriteCp932File(
        data.filePath(QStringLiteral("HYTLIST.DAT")),
        QStringLiteral("\"題\"\r\n\"%1\",\"M-\",\"\"\r\n\"%1\",\"M-\",\"\"\r\n\"%1\",\"M-\",\"\"\r\n")
            .arg(data.path())));
    const QString csv = data.filePath(QStringLiteral("list.csv"));
    const QString txt = data.filePath(QStringLiteral("list.txt"));
    const QString selection = data.filePath(QStringLiteral("HYTLIST.DAT"));
    QCOMPARE(RunList({QStringLiteral("--selection"), selection, QStringLiteral("-o"), csv}), 0);
    QCOMPARE(RunList({QStringLiteral("--selection"), selection, QStringLiteral("-o"), txt}), 0);
    const QList<QByteArray> rows = FileBytes(csv).split('\n');
    QString listText;
    QVERIFY(ReadCp932File(txt, &listText));
    QCOMPARE(rows.size() - 2, MaxListLines); // the header, then one row a line; nothing after the last CR LF
    QCOMPARE(int(listText.count(QStringLiteral("\r\n"))) - 3, MaxListLines);
    QVERIFY(rows[1].endsWith(QStringLiteral("/M-00.HYT\r").toUtf8()));
    QVERIFY(rows[MaxListLines].endsWith(QStringLiteral("/M-00.HYT\r").toUtf8())); // row 2's first file
}

void TestListCore::moreFilesThanTheTablesHold()
{
    QTemporaryDir data;
    const TestRecord r = pumpingTest();
    const QString text = TestFileText(r);
    for (int n = 0; n <= 99; ++n)
        QVERIFY(WriteCp932File(data.filePath(QStringLiteral("M-%1.HYT").arg(n, 2, 10, QChar(u'0'))), text));
    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    for (ListSelectionRow &row : f.boxes.rows)
        row = {data.path(), QStringLiteral("M-"), QString()};
    EvaluateResultList(ListOutput::Printed, f.run);
    QCOMPARE(f.list.LineCount, MaxListLines);
    QCOMPARE(f.list.LinesLeftOut, 500 - MaxListLines);
    int leftOut = 0;
    const QString comment = MakeCommentText(f.run, &leftOut);
    QCOMPARE(leftOut, 500 - MaxCommentIntervals);
    QCOMPARE(comment.count(QStringLiteral("\r\n")), MaxCommentIntervals + 1);
    QCOMPARE(f.list.LineCount, MaxListLines); // the comment leaves the list line table alone
}

// An "HYTM01" file carries no fit points and no method, a headerless one no method: after a file whose
// fit failed (and of the other method) each is listed and worded as the command-line analysis of that
// file alone gives it, with the method the program started with.
void TestListCore::eachFileListedAsAlone()
{
    QTemporaryDir data;
    TestRecord failed = pumpingTest();
    failed.Method = 1;
    TestSupport::SetReadings(failed, {{1, 6.0f}, {2, 5.5f}, {3, 5.2f}}); // three readings, four fit points
    writeTest(data.filePath(QStringLiteral("S-00.HYT")), failed);
    for (const auto &[number, example] : {std::pair{1, "old-hytm01.HYT"}, std::pair{2, "old-headerless.HYT"}})
        QVERIFY(QFile::copy(QStringLiteral(HYTRACE_EXAMPLES_DIR "/") + QLatin1String(example),
                            data.filePath(QStringLiteral("S-%1.HYT").arg(number, 2, 10, QChar(u'0')))));
    RunFixture f;
    QTemporaryDir app;
    f.session.AppFolder = app.path();
    f.session.StartMethod = 1;
    f.session.test.Method = f.session.test.DefaultMethod = 0; // a method button chosen since
    f.boxes.rows[0] = {data.path(), QStringLiteral("S-"), QString()};
    EvaluateResultList(ListOutput::Text, f.run);
    QCOMPARE(f.list.LineCount, 3);
    QCOMPARE(f.list.Lines[0][ColKMantissa], QStringLiteral("    －  "));
    const QString comment = MakeCommentText(f.run);
    for (int n : {1, 2}) {
        AnalyzeOptions alone;
        alone.defaultMethod = 1;
        bool read = false;
        const QJsonObject o =
            QJsonDocument::fromJson(
                AnalyzeFile(data.filePath(QStringLiteral("S-%1.HYT").arg(n, 2, 10, QChar(u'0'))), alone,
                            &read))
                .object();
        QVERIFY(read);
        QVERIFY(o["analysable"].toBool());
        const ListLine &line = f.list.Lines[static_cast<size_t>(n)];
        QCOMPARE(line[ColKMantissa], o["k_mantissa_text"].toString() + QStringLiteral("×10"));
        QCOMPARE(line[ColKExponent], o["k_exponent_text"].toString());
        QVERIFY(comment.contains(o["k_mantissa_text"].toString() + QStringLiteral("×10") +
                                 o["k_exponent_text"].toString()));
    }
    // After the run the record holds the last file read.
    QCOMPARE(f.session.test.Method, int16_t(1));
}

// A borehole number of a megabyte is read whole and written whole into the text list, but the
// column keeps the width of 40 places: the other lines do not grow with it, and the list grows by
// one such line a file.
void TestListCore::hugeBoreholeNumbersKeepTheListSmall()
{
    QTemporaryDir data;
    TestRecord r = pumpingTest();
    r.BoreholeNo = QString(1024 * 1024, u'B');
    const QString text = TestFileText(r);
    QVERIFY(!text.isEmpty());
    writeTest(data.filePath(QStringLiteral("H-00.HYT")), pumpingTest());
    QList<qsizetype> sizes;
    for (int files = 1; files <= 3; ++files) {
        QVERIFY(
            WriteCp932File(data.filePath(QStringLiteral("H-%1.HYT").arg(files, 2, 10, QChar(u'0'))), text));
        RunFixture f;
        QTemporaryDir app;
        f.session.AppFolder = app.path();
        f.boxes.rows[0] = {data.path(), QStringLiteral("H-"), QString()};
        EvaluateResultList(ListOutput::Text, f.run);
        QCOMPARE(f.list.LineCount, files + 1);
        QCOMPARE(f.list.BoreholeWidth, 1024 * 1024);
        const QString list = TextResultListText(f.list, false);
        const QStringList lines = list.split(QStringLiteral("\r\n"));
        QVERIFY(lines[3].startsWith(pumpingTest().BoreholeNo));
        QVERIFY(lines[3].size() <= 40 + 70);
        for (int i = 4; i < 4 + files; ++i) {
            QVERIFY(lines[i].startsWith(r.BoreholeNo));
            QVERIFY(lines[i].size() <= r.BoreholeNo.size() + 70);
        }
        sizes << list.size();
    }
    QCOMPARE(sizes[2] - sizes[1], sizes[1] - sizes[0]);
}

void TestListCore::commandLineTakesRelativeFoldersFromTheCurrentFolder()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("site")));
    writeTest(work.filePath(QStringLiteral("site/BH1-04.HYT")), pumpingTest());
    QVERIFY(WriteCp932File(work.filePath(QStringLiteral("HYTLIST.DAT")),
                           QStringLiteral("\"題\"\r\n\"site\",\"BH1-\",\"\"\r\n")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const int listed = RunList({QStringLiteral("--selection"), QStringLiteral("HYTLIST.DAT"),
                                QStringLiteral("-o"), QStringLiteral("out.txt")});
    const int commented = RunComment({QStringLiteral("--selection"), QStringLiteral("HYTLIST.DAT"),
                                      QStringLiteral("-o"), QStringLiteral("comment.txt")});
    QDir::setCurrent(before);
    QCOMPARE(listed, 0);
    QCOMPARE(commented, 0);
    QString text;
    QVERIFY(ReadCp932File(work.filePath(QStringLiteral("out.txt")), &text));
    QCOMPARE(text.count(QStringLiteral("\r\n")), 4);
    QVERIFY(text.contains(QStringLiteral("\r\nNo.1   10.00～ 12.00     1.500 ")));
    QVERIFY(ReadCp932File(work.filePath(QStringLiteral("comment.txt")), &text));
    QVERIFY(text.startsWith(QStringLiteral("・No.1\n　(深度10.00～12.00ｍ)\n")));
}

void TestListCore::commandLineUsage()
{
    QTemporaryDir work;
    const QString selection = work.filePath(QStringLiteral("HYTLIST.DAT"));
    QVERIFY(WriteCp932File(selection, QStringLiteral("\"題\"\r\n")));
    QCOMPARE(RunList({QStringLiteral("--help")}), 0);
    QCOMPARE(RunList({QStringLiteral("--selection"), selection}), 2);
    QCOMPARE(RunList({QStringLiteral("--clay"), QStringLiteral("--selection"), selection,
                      QStringLiteral("-o"), work.filePath(QStringLiteral("a.txt"))}),
             2);
    QCOMPARE(RunList({QStringLiteral("--selection"), work.filePath(QStringLiteral("none.DAT")),
                      QStringLiteral("-o"), work.filePath(QStringLiteral("a.txt"))}),
             1);
    QCOMPARE(RunComment({QStringLiteral("--selection"), selection, QStringLiteral("-o"),
                         work.filePath(QStringLiteral("missing/a.txt"))}),
             1);
    QCOMPARE(RunList({QStringLiteral("--selection"), selection, QStringLiteral("-o"),
                      work.filePath(QStringLiteral("a.txt"))}),
             0);
    QCOMPARE(FileBytes(work.filePath(QStringLiteral("a.txt"))).count("\r\n"), 3);
}

QTEST_GUILESS_MAIN(TestListCore)
#include "tst_listcore.moc"
