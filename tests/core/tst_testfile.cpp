// SPDX-License-Identifier: GPL-3.0-or-later
// The test data file: the four variants the reader takes, the one the writer makes, and the files
// that must not read or write.
#include "core/testfile.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using TestSupport::FileBytes;
using TestSupport::WriteFileBytes;

// Text with "\n" line ends as the file holds it: code page 932 with CR LF.
QByteArray cp932(const QString &text)
{
    QString t = text;
    return TestSupport::Cp932Bytes(t.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

bool sameRecord(const TestRecord &a, const TestRecord &b)
{
    return a.SurveyName == b.SurveyName && a.BoreholeNo == b.BoreholeNo && a.DepthTop == b.DepthTop &&
           a.DepthBottom == b.DepthBottom && a.InitialLevel == b.InitialLevel &&
           a.StableLevel == b.StableLevel && a.TestKind == b.TestKind && a.Method == b.Method &&
           a.DefaultMethod == b.DefaultMethod && a.FitPoints == b.FitPoints && a.Notes == b.Notes &&
           a.RateRowCount == b.RateRowCount && a.RateTime == b.RateTime && a.RateVolume == b.RateVolume &&
           a.RecRowCount == b.RecRowCount && a.RecTime == b.RecTime && a.RecLevel == b.RecLevel &&
           a.RecIgnore == b.RecIgnore && a.RateText == b.RateText && a.KMantissaText == b.KMantissaText &&
           a.KExponentText == b.KExponentText;
}

// A record that differs from every file of the tests in every field.
TestRecord busyRecord()
{
    TestRecord r = TestSupport::HeadedTest(1, {.survey = QStringLiteral("前の調査"),
                                               .borehole = QStringLiteral("前の孔"),
                                               .depthTop = 77,
                                               .depthBottom = 78,
                                               .initialLevel = 7,
                                               .stableLevel = 8,
                                               .notes = QStringLiteral("前の記事")});
    r.TestKind = 1;
    r.FitPoints = 6;
    r.RateRowCount = 2;
    r.RecRowCount = 3;
    for (int i = 0; i <= MaxRateRow; ++i)
        r.RateTime[size_t(i)] = r.RateVolume[size_t(i)] = float(i) + 0.25f;
    for (int i = 0; i <= MaxReading; ++i) {
        r.RecTime[size_t(i)] = r.RecLevel[size_t(i)] = float(i) + 0.75f;
        r.RecIgnore[size_t(i)] = 1;
    }
    r.RateText = QStringLiteral("9.99");
    r.KMantissaText = QStringLiteral("8.88");
    r.KExponentText = QStringLiteral("-7");
    return r;
}

const QString hyt002Head = QStringLiteral("\"HYT002\",\"調査\"\n\"B-1\",2,4,1.5,5.2\n");
const QString hyt002Tail = QStringLiteral("0,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n\"記事\"\n");

// An HYT002 text with the given third line and the rows after the notes.
QString hyt002(const QString &counts, const QString &rows)
{
    return hyt002Head + counts + u'\n' + hyt002Tail + rows;
}

QString hytm01Text(const QString &data)
{
    return QStringLiteral("HYTM01\nB-5\n深度\n2 4\n水位\n1.5 5.2\n揚水\n") + data;
}

} // namespace

class TestTestFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goldenRoundTrip_data();
    void goldenRoundTrip();
    void readsHyt002();
    void lowerCaseHeader();
    void headerless();
    void headerlessOptionalItems_data();
    void headerlessOptionalItems();
    void hytm01();
    void hytm01TestKind_data();
    void hytm01TestKind();
    void hytm01Fields();
    void olderVariantsClearIgnoreMarks_data();
    void olderVariantsClearIgnoreMarks();
    void itemForms();
    void doubleQuotesReadAsFullWidth();
    void writesThreeRateRows();
    void writesNoReadings();
    void notesOfTwoLines();
    void badInputs_data();
    void badInputs();
    void hytm01Reasons_data();
    void hytm01Reasons();
    void missingAndInvalidFiles();
    void notRegularFiles();
    void longTextFieldsKeptWhole_data();
    void longTextFieldsKeptWhole();
    void writerRefuses_data();
    void writerRefuses();
    void failedWriteLeavesOldFile();
    void writeToImpossiblePath_data();
    void writeToImpossiblePath();

private:
    QTemporaryDir m_tmp;
};

void TestTestFile::initTestCase()
{
    QVERIFY(m_tmp.isValid());
}

void TestTestFile::goldenRoundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("variant");
    const QString ex = QStringLiteral(HYTRACE_EXAMPLES_DIR "/");
    const QString data = QStringLiteral(HYTRACE_TEST_DATA_DIR "/");
    for (const char *name : {"pumping.HYT", "injection.HYT", "BH1-00.HYT", "BH1-01.HYT", "BH1-02.HYT",
                             "BH1-03.HYT", "BH1-04.HYT", "BH1-05.HYT"})
        QTest::newRow(name) << ex + name << ex + name << "HYT002";
    QTest::newRow("HYT001") << ex + "old-hyt001.HYT" << data + "old-hyt001.written.HYT"
                            << "HYT001";
    QTest::newRow("headerless") << ex + "old-headerless.HYT" << data + "old-headerless.written.HYT"
                                << "headerless";
    QTest::newRow("HYTM01") << ex + "old-hytm01.HYT" << data + "old-hytm01.written.HYT"
                            << "HYTM01";
}

void TestTestFile::goldenRoundTrip()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, variant);
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    const TestFileReadResult read = ReadTestFile(input, r);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(VariantName(read.variant), variant);
    const QString out = m_tmp.filePath(QStringLiteral("roundtrip.HYT"));
    QString error;
    QVERIFY2(WriteTestFile(out, r, &error), qPrintable(error));
    const QByteArray written = FileBytes(out);
    QVERIFY(!written.isEmpty());
    QCOMPARE(written, FileBytes(expected));
    // Written once more, the file does not change.
    TestRecord again;
    ResetTestRecordAtStartUp(again, 0);
    QVERIFY(ReadTestFile(out, again).ok);
    QVERIFY(sameRecord(again, r));
}

void TestTestFile::readsHyt002()
{
    TestRecord r = busyRecord();
    const auto res = ReadTestText(QStringLiteral("\"HYT002\",\"調査\"\n\"B-1\",2,4,1.5,5.2\n3,2,1,4.5\n"
                                                 "1,\"6.00\",\"1.83\",\"-3\"\n\"re\",\"se\",\"r\",\"ve\"\n"
                                                 "\"記事\"\n0,0\n5,30\n10,31.5\n0.5,4.8,0\n1,4.1,1\n"),
                                  r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(res.variant, TestFileVariant::HYT002);
    QCOMPARE(r.SurveyName, QStringLiteral("調査"));
    QCOMPARE(r.BoreholeNo, QStringLiteral("B-1"));
    QCOMPARE(r.DepthTop, 2.0f);
    QCOMPARE(r.DepthBottom, 4.0f);
    QCOMPARE(r.InitialLevel, 1.5f);
    QCOMPARE(r.StableLevel, 5.2f);
    QCOMPARE(r.RateRowCount, 2);
    QCOMPARE(r.RecRowCount, 2);
    QCOMPARE(r.TestKind, int16_t(1));
    QCOMPARE(r.FitPoints, 4.5f);
    QCOMPARE(r.Method, int16_t(1));
    QCOMPARE(r.DefaultMethod, int16_t(1)); // not carried by the file
    QCOMPARE(r.RateText, QStringLiteral("6.00"));
    QCOMPARE(r.KMantissaText, QStringLiteral("1.83"));
    QCOMPARE(r.KExponentText, QStringLiteral("-3"));
    QCOMPARE(r.Notes, QStringLiteral("記事"));
    QCOMPARE(r.RateTime[1], 5.0f);
    QCOMPARE(r.RateVolume[2], 31.5f);
    QCOMPARE(r.RecTime[1], 0.5f);
    QCOMPARE(r.RecLevel[2], 4.1f);
    QCOMPARE(r.RecIgnore[1], int16_t(0));
    QCOMPARE(r.RecIgnore[2], int16_t(1));
    QCOMPARE(r.RecIgnore[3], int16_t(0)); // every mark is cleared before the read fills them
    QCOMPARE(r.RecIgnore[0], int16_t(0));
    // Rows beyond the counts keep what they held.
    QCOMPARE(r.RateTime[3], 3.25f);
    QCOMPARE(r.RecLevel[3], 3.75f);
}

void TestTestFile::lowerCaseHeader()
{
    TestRecord r = busyRecord();
    const auto res =
        ReadTestText(QStringLiteral("\"hyt002\",\"s\"\n\"b\",1,2,3,4\n1,0,0,4\n0,\"\",\"\",\"\"\n"
                                    "\"re\",\"se\",\"r\",\"ve\"\n\"\"\n0,0\n"),
                     r);
    QVERIFY(res.ok);
    QCOMPARE(res.variant, TestFileVariant::HYT002);
    QCOMPARE(r.BoreholeNo, QStringLiteral("b")); // only the header is compared in upper case
    QCOMPARE(r.RateRowCount, 0);
    QCOMPARE(r.RecRowCount, 0);
}

void TestTestFile::headerless()
{
    TestRecord r = busyRecord();
    r.DefaultMethod = 1;
    r.Method = 0;
    const auto res = ReadTestText(QStringLiteral("\"b-3\",1,2,3,4,2,2,0,5\n0,0\n10,60\n0.5,3.5\n1,3.2\n"
                                                 "\"記事\",\"調査\"\n"),
                                  r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(res.variant, TestFileVariant::Headerless);
    QCOMPARE(r.BoreholeNo, QStringLiteral("B-3"));
    QCOMPARE(r.DepthTop, 1.0f);
    QCOMPARE(r.DepthBottom, 2.0f);
    QCOMPARE(r.InitialLevel, 3.0f);
    QCOMPARE(r.StableLevel, 4.0f);
    QCOMPARE(r.RateRowCount, 1);
    QCOMPARE(r.RecRowCount, 2);
    QCOMPARE(r.TestKind, int16_t(0));
    QCOMPARE(r.FitPoints, 5.0f);
    QCOMPARE(r.Method, int16_t(1)); // the default method
    QCOMPARE(r.RateVolume[1], 60.0f);
    QCOMPARE(r.RecLevel[2], 3.2f);
    QCOMPARE(r.Notes, QStringLiteral("記事"));
    QCOMPARE(r.SurveyName, QStringLiteral("調査"));
    QCOMPARE(r.RateText, QStringLiteral("9.99")); // not carried
}

void TestTestFile::headerlessOptionalItems_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("survey");
    QTest::newRow("neither") << ""
                             << "前の記事"
                             << "前の調査";
    QTest::newRow("notes only") << "\"記事\"\n"
                                << "記事"
                                << "前の調査";
    QTest::newRow("both") << "\"記事\",\"調査\"\n"
                          << "記事"
                          << "調査";
    QTest::newRow("notes of two lines") << "\"一行目\n二行目\"\n"
                                        << "一行目\r\n二行目"
                                        << "前の調査";
    QTest::newRow("unclosed notes") << "\"記事\n"
                                    << "前の記事"
                                    << "前の調査";
    QTest::newRow("unclosed survey") << "\"記事\",\"調査\n"
                                     << "記事"
                                     << "前の調査";
}

void TestTestFile::headerlessOptionalItems()
{
    QFETCH(QString, tail);
    QFETCH(QString, notes);
    QFETCH(QString, survey);
    TestRecord r = busyRecord();
    QString text = QStringLiteral("\"B-3\",1,2,3,4,1,1,0,4\n0,0\n0.5,3.5\n") + tail;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto res = ReadTestText(text, r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(r.Notes, notes);
    QCOMPARE(r.SurveyName, survey);
}

void TestTestFile::hytm01()
{
    TestRecord r = busyRecord();
    const auto res =
        ReadTestText(hytm01Text(QStringLiteral("5 30\n10 31.5\nWL\n0.5 4.8\n1 4.1\n2 3.5\nE\n")), r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(res.variant, TestFileVariant::HYTM01);
    QCOMPARE(r.BoreholeNo, QStringLiteral("B-5"));
    QCOMPARE(r.DepthTop, 2.0f);
    QCOMPARE(r.DepthBottom, 4.0f);
    QCOMPARE(r.InitialLevel, 1.5f);
    QCOMPARE(r.StableLevel, 5.2f);
    QCOMPARE(r.RateRowCount, 2);
    QCOMPARE(r.RateTime[0], 0.0f);
    QCOMPARE(r.RateVolume[0], 0.0f);
    QCOMPARE(r.RateTime[2], 10.0f);
    QCOMPARE(r.RateVolume[2], 31.5f);
    QCOMPARE(r.RecRowCount, 3);
    QCOMPARE(r.RecTime[3], 2.0f);
    QCOMPARE(r.RecLevel[3], 3.5f);
    QCOMPARE(r.TestKind, int16_t(0));
}

void TestTestFile::hytm01TestKind_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("kind");
    QTest::newRow("level rises: pumping") << "10 30\nWL\n1 4.8\n2 3.5\nE\n" << 0;
    QTest::newRow("level falls: injection") << "10 30\nWL\n1 3.5\n2 4.8\nE\n" << 1;
    QTest::newRow("level unchanged: pumping") << "10 30\nWL\n1 3.5\n2 3.5\nE\n" << 0;
    QTest::newRow("one reading") << "10 30\nWL\n1 3.5\nE\n" << 0;
    QTest::newRow("no readings") << "10 30\nWL\nE\n" << 0;
    QTest::newRow("lower-case markers") << "10 30\nwl\n1 3.5\n2 4.8\ne\n" << 1;
}

void TestTestFile::hytm01TestKind()
{
    QFETCH(QString, data);
    QFETCH(int, kind);
    TestRecord r = busyRecord();
    const auto res = ReadTestText(hytm01Text(data), r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(int(r.TestKind), kind);
}

void TestTestFile::hytm01Fields()
{
    // A line is cut at every single blank: a doubled or leading blank makes an empty field, which
    // reads 0; each field reads as the number its text begins with. The borehole line is taken whole.
    TestRecord r = busyRecord();
    const QString text = QStringLiteral("HYTM01\n B-5 (2) \nx\n2m 4m\nx\n1.5 5.2 9\nx\n"
                                        "5  30\n 10 31\nabc 7\nWL\n.5 4.8e0\nE\n");
    const auto res = ReadTestText(text, r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(r.BoreholeNo, QStringLiteral(" B-5 (2) "));
    QCOMPARE(r.DepthTop, 2.0f);
    QCOMPARE(r.DepthBottom, 4.0f);
    QCOMPARE(r.StableLevel, 5.2f);
    QCOMPARE(r.RateRowCount, 3);
    QCOMPARE(r.RateTime[1], 5.0f);
    QCOMPARE(r.RateVolume[1], 0.0f);
    QCOMPARE(r.RateTime[2], 0.0f);
    QCOMPARE(r.RateVolume[2], 10.0f);
    QCOMPARE(r.RateTime[3], 0.0f);
    QCOMPARE(r.RateVolume[3], 7.0f);
    QCOMPARE(r.RecTime[1], 0.5f);
    QCOMPARE(r.RecLevel[1], 4.8f);
    // Kept from the record: survey, notes, method, fit points and the result texts.
    QCOMPARE(r.SurveyName, QStringLiteral("前の調査"));
    QCOMPARE(r.Notes, QStringLiteral("前の記事"));
    QCOMPARE(r.Method, int16_t(1));
    QCOMPARE(r.FitPoints, 6.0f);
    QCOMPARE(r.RateText, QStringLiteral("9.99"));
    QCOMPARE(r.KMantissaText, QStringLiteral("8.88"));
    QCOMPARE(r.KExponentText, QStringLiteral("-7"));
}

void TestTestFile::olderVariantsClearIgnoreMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("HYT001") << "\"HYT001\",\"s\"\n\"b\",1,2,3,4\n2,2,0,4\n0,\"\",\"\",\"\"\n"
                               "\"re\",\"se\",\"r\",\"ve\"\n\"\"\n0,0\n10,60\n0.5,3\n1,2\n";
    QTest::newRow("headerless") << "\"b\",1,2,3,4,2,2,0,4\n0,0\n10,60\n0.5,3\n1,2\n";
    QTest::newRow("HYTM01") << "HYTM01\nb\n\n1 2\n\n3 4\n\n10 60\nWL\n0.5 3\n1 2\nE\n";
}

void TestTestFile::olderVariantsClearIgnoreMarks()
{
    QFETCH(QString, text);
    TestRecord r = busyRecord();
    QVERIFY(ReadTestText(text, r).ok);
    for (int i = 0; i <= MaxReading; ++i)
        QCOMPARE(r.RecIgnore[size_t(i)], int16_t(0));
    QCOMPARE(r.RecRowCount, 2);
    QCOMPARE(r.RecLevel[2], 2.0f);
}

void TestTestFile::itemForms()
{
    // Blanks around items, numbers with and without a leading zero, in exponent form, quoted, and an
    // empty numeric item (which reads 0).
    TestRecord r = busyRecord();
    const auto res =
        ReadTestText(QStringLiteral("  \"HYT002\" , \"s\"\n\"b\", .5 ,0.5,1E-05,\"2.5\"\n"
                                    "2,1,0,4\n0,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n\"\"\n"
                                    "0,0\n,-2.5e1\n1,,0\n"),
                     r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(r.DepthTop, 0.5f);
    QCOMPARE(r.DepthBottom, 0.5f);
    QCOMPARE(r.InitialLevel, 1e-5f);
    QCOMPARE(r.StableLevel, 2.5f);
    QCOMPARE(r.RateTime[1], 0.0f);
    QCOMPARE(r.RateVolume[1], -25.0f);
    QCOMPARE(r.RecTime[1], 1.0f);
    QCOMPARE(r.RecLevel[1], 0.0f);
}

void TestTestFile::doubleQuotesReadAsFullWidth()
{
    TestRecord r = busyRecord();
    QVERIFY(ReadTestText(QStringLiteral("b\"1,1,2,3,4,1,0,0,4\n0,0\n"), r).ok);
    QCOMPARE(r.BoreholeNo, QStringLiteral("B”1"));
    QVERIFY(
        ReadTestText(
            hytm01Text(QStringLiteral("WL\nE\n")).replace(QStringLiteral("B-5"), QStringLiteral("\"B\"")), r)
            .ok);
    QCOMPARE(r.BoreholeNo, QStringLiteral("”B”"));
    QCOMPARE(WithoutDoubleQuotes(QStringLiteral("a\"b\"")), QStringLiteral("a”b”"));
    // What is read can be written and reads back as shown.
    const QString out = m_tmp.filePath(QStringLiteral("quote.HYT"));
    QVERIFY(WriteTestFile(out, r));
    TestRecord back = busyRecord();
    QVERIFY(ReadTestFile(out, back).ok);
    QCOMPARE(back.BoreholeNo, QStringLiteral("”B”"));
}

void TestTestFile::writesThreeRateRows()
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.SurveyName = QStringLiteral("調査");
    r.BoreholeNo = QStringLiteral("B-1");
    r.RateRowCount = 3;
    r.RecRowCount = 1;
    r.RateTime = {0, 2, 4, 6, 99};
    r.RateVolume = {0, 6.2f, 6, 5.9f, 99};
    r.RecTime[1] = 1;
    r.RecLevel[1] = 4.8f;
    r.RecIgnore[1] = 1;
    const QString out = m_tmp.filePath(QStringLiteral("three.HYT"));
    QVERIFY(WriteTestFile(out, r));
    QCOMPARE(FileBytes(out),
             cp932(QStringLiteral("\"HYT002\",\"調査\"\n\"B-1\",0,0,0,0\n4,1,0,4\n"
                                  "0,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n\"特記事項\"\n"
                                  "0,0\n2,6.2\n4,6\n6,5.9\n1,4.8,1\n")));
    TestRecord back = busyRecord();
    QVERIFY(ReadTestFile(out, back).ok);
    QCOMPARE(back.RateRowCount, 3);
    QCOMPARE(back.RateTime[3], 6.0f);
    QCOMPARE(back.RateVolume[3], 5.9f);
    QCOMPARE(back.RecIgnore[1], int16_t(1));
}

void TestTestFile::writesNoReadings()
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 1);
    r.RateRowCount = 1;
    r.RateTime[1] = 10;
    r.RateVolume[1] = 60;
    r.FitPoints = AnalysisImpossible;
    r.RateText = QStringLiteral("6.00");
    r.DepthTop = 0.00001f;
    r.DepthBottom = -2.5f;
    r.RecTime[1] = 5; // beyond the count: not written
    QCOMPARE(TestFileText(r),
             QStringLiteral("\"HYT002\",\"\"\r\n\"\",1E-05,-2.5,0,0\r\n2,0,0,999\r\n"
                            "1,\"6.00\",\"\",\"\"\r\n\"re\",\"se\",\"r\",\"ve\"\r\n\"特記事項\"\r\n"
                            "0,0\r\n10,60\r\n"));
}

void TestTestFile::notesOfTwoLines()
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.Notes = QStringLiteral("砂礫層\r\n湧水あり, 多い");
    const QString out = m_tmp.filePath(QStringLiteral("notes.HYT"));
    QVERIFY(WriteTestFile(out, r));
    QVERIFY(FileBytes(out).contains(
        TestSupport::Cp932Bytes(QStringLiteral("\r\n\"砂礫層\r\n湧水あり, 多い\"\r\n"))));
    TestRecord back = busyRecord();
    QVERIFY(ReadTestFile(out, back).ok);
    QCOMPARE(back.Notes, r.Notes);
    QCOMPARE(back.RateRowCount, 0);
}

void TestTestFile::badInputs_data()
{
    QTest::addColumn<QString>("text");
    const QString rows = QStringLiteral("0,0\n10,60\n0.5,3,0\n");
    QTest::newRow("empty") << "";
    QTest::newRow("blank lines only") << "\n\n  \n";
    QTest::newRow("header only") << "\"HYT002\"\n";
    QTest::newRow("ends in the header") << hyt002Head;
    QTest::newRow("ends before the notes")
        << hyt002Head + "2,1,0,4\n0,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n";
    QTest::newRow("unclosed notes") << hyt002Head +
                                           "2,1,0,4\n0,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n\"記事\n";
    QTest::newRow("ends in the rate rows") << hyt002("3,1,0,4", "0,0\n10,60\n");
    QTest::newRow("ends in the readings") << hyt002("2,2,0,4", rows);
    QTest::newRow("reading without its mark") << hyt002("2,1,0,4", "0,0\n10,60\n0.5,3\n");
    QTest::newRow("22 rate lines") << hyt002("22,0,0,4", QStringLiteral("1,1\n").repeated(22));
    QTest::newRow("101 readings") << hyt002("1,101,0,4", "0,0\n" + QStringLiteral("1,1,0\n").repeated(101));
    QTest::newRow("no rate line") << hyt002("0,0,0,4", "");
    QTest::newRow("negative rate lines") << hyt002("-1,0,0,4", rows);
    QTest::newRow("negative readings") << hyt002("2,-1,0,4", rows);
    QTest::newRow("absurd rate lines") << hyt002("1e9,1,0,4", rows);
    QTest::newRow("absurd readings") << hyt002("2,2147483648,0,4", rows);
    QTest::newRow("fractional rate lines") << hyt002("2.5,1,0,4", rows);
    QTest::newRow("fractional readings") << hyt002("2,0.5,0,4", rows);
    QTest::newRow("word as a count") << hyt002("two,1,0,4", rows);
    QTest::newRow("test kind 2") << hyt002("2,1,2,4", rows);
    QTest::newRow("method 2") << hyt002Head +
                                     "2,1,0,4\n2,\"\",\"\",\"\"\n\"re\",\"se\",\"r\",\"ve\"\n\"\"\n" + rows;
    QTest::newRow("ignore mark 2") << hyt002("2,1,0,4", "0,0\n10,60\n0.5,3,2\n");
    QTest::newRow("word as a depth") << "\"HYT002\",\"s\"\n\"b\",two,4,1.5,5.2\n2,1,0,4\n" + hyt002Tail +
                                            rows;
    QTest::newRow("number with a tail") << hyt002("2,1,0,4", "0,0\n10m,60\n0.5,3,0\n");
    QTest::newRow("number too large for a single") << hyt002("2,1,0,4", "0,0\n10,1e39\n0.5,3,0\n");
    QTest::newRow("number too large for a double") << hyt002("2,1,0,4", "0,0\n10,1e999\n0.5,3,0\n");
    QTest::newRow("headerless without readings") << "\"b\",1,2,3,4,2,2,0,4\n0,0\n10,60\n0.5,3\n";
    QTest::newRow("headerless with 21 rate rows")
        << "\"b\",1,2,3,4,22,0,0,4\n" + QStringLiteral("1,1\n").repeated(22);
    QTest::newRow("HYTM01 header only") << "HYTM01\nb\n\n1 2\n\n3 4\n";
    QTest::newRow("HYTM01 without WL") << hytm01Text("10 60\n");
    QTest::newRow("HYTM01 without E") << hytm01Text("10 60\nWL\n0.5 3\n");
    QTest::newRow("HYTM01 E with a trailing blank") << hytm01Text("10 60\nWL\n0.5 3\nE \n");
    QTest::newRow("HYTM01 rate line without second field") << hytm01Text("10\nWL\n0.5 3\nE\n");
    QTest::newRow("HYTM01 reading without second field") << hytm01Text("10 60\nWL\n0.5\nE\n");
    QTest::newRow("HYTM01 empty reading line") << hytm01Text("10 60\nWL\n\nE\n");
    QTest::newRow("HYTM01 depth line without second field") << "HYTM01\nb\n\n1\n\n3 4\n\n10 60\nWL\nE\n";
    QTest::newRow("HYTM01 21 rate lines") << hytm01Text(QStringLiteral("1 1\n").repeated(21) + "WL\nE\n");
    QTest::newRow("HYTM01 101 readings")
        << hytm01Text("1 1\nWL\n" + QStringLiteral("1 1\n").repeated(101) + "E\n");
    QTest::newRow("HYTM01 level too large") << hytm01Text("1 1\nWL\n1 1e39\nE\n");
}

void TestTestFile::badInputs()
{
    QFETCH(QString, text);
    const TestRecord before = busyRecord();
    TestRecord r = before;
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto res = ReadTestText(crlf, r);
    QVERIFY(!res.ok);
    QVERIFY(!res.error.isEmpty());
    QVERIFY(sameRecord(r, before));
    // The same through a file.
    const QString path = m_tmp.filePath(QStringLiteral("bad.HYT"));
    QVERIFY(WriteFileBytes(path, cp932(text)));
    QVERIFY(!ReadTestFile(path, r).ok);
    QVERIFY(sameRecord(r, before));
}

// The reason a HYTM01 file is refused names the block and the line.
void TestTestFile::hytm01Reasons_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no WL") << "10 60\n"
                           << "\"WL\"の行がありません。";
    QTest::newRow("no E") << "10 60\nWL\n0.5 3\n"
                          << "\"E\"の行がありません。";
    QTest::newRow("rate pair") << "10 60\n10\nWL\nE\n"
                               << "揚水量の行9に値が二つありません。";
    QTest::newRow("reading pair") << "10 60\nWL\n0.5 3\n1\nE\n"
                                  << "回復水位の行11に値が二つありません。";
    QTest::newRow("21 rates") << QStringLiteral("1 1\n").repeated(21) + "WL\nE\n"
                              << "揚水量の行が多すぎます(20行まで)。";
    QTest::newRow("101 readings") << "1 1\nWL\n" + QStringLiteral("1 1\n").repeated(101) + "E\n"
                                  << "回復水位の行が多すぎます(100行まで)。";
}

void TestTestFile::hytm01Reasons()
{
    QFETCH(QString, data);
    QFETCH(QString, reason);
    TestRecord r;
    const auto res = ReadTestText(hytm01Text(data), r);
    QVERIFY(!res.ok);
    QCOMPARE(res.error, reason);
}

void TestTestFile::missingAndInvalidFiles()
{
    const TestRecord before = busyRecord();
    TestRecord r = before;
    QVERIFY(!ReadTestFile(m_tmp.filePath(QStringLiteral("missing.HYT")), r).ok);
    QVERIFY(!ReadTestFile(QString(), r).ok);
    QVERIFY(!ReadTestFile(m_tmp.path(), r).ok); // a folder
    QVERIFY(sameRecord(r, before));

    // A file far larger than any test file is not read at all.
    const QString huge = m_tmp.filePath(QStringLiteral("huge.HYT"));
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FileBytes(QStringLiteral(HYTRACE_EXAMPLES_DIR "/pumping.HYT")));
        QVERIFY(f.resize(MaxTextFileBytes + 1));
    }
    QVERIFY(!ReadTestFile(huge, r).ok);
    QVERIFY(sameRecord(r, before));
    QFile::remove(huge);

    // Bytes that are not code page 932: a lead byte without its trail byte, a lead byte followed by a
    // byte that cannot trail, an undefined single byte.
    const QByteArray good = FileBytes(QStringLiteral(HYTRACE_EXAMPLES_DIR "/pumping.HYT"));
    QVERIFY(!good.isEmpty());
    const QList<QByteArray> broken = {good + "\x82", good.left(20) + "\x82\x20" + good.mid(20),
                                      good.left(20) + "\xa0" + good.mid(20)};
    for (const QByteArray &bytes : broken) {
        const QString path = m_tmp.filePath(QStringLiteral("invalid.HYT"));
        QVERIFY(WriteFileBytes(path, bytes));
        const auto res = ReadTestFile(path, r);
        QVERIFY(!res.ok);
        QVERIFY(!res.error.isEmpty());
        QVERIFY(sameRecord(r, before));
    }
}

// A FIFO named like a test file would hold the reader for ever, a folder or a device is no test file:
// each fails at once with its own reason, the record as it was.
void TestTestFile::notRegularFiles()
{
    const QString fifo = m_tmp.filePath(QStringLiteral("BH9-00.HYT"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString link = m_tmp.filePath(QStringLiteral("BH9-01.HYT"));
    QVERIFY(QFile::link(fifo, link));
    const TestRecord before = busyRecord();
    for (const QString &path : {fifo, link, m_tmp.path(), QStringLiteral("/dev/null")}) {
        TestRecord r = before;
        const TestFileReadResult res = ReadTestFile(path, r);
        QVERIFY(!res.ok);
        QVERIFY2(res.error.contains(QStringLiteral("通常のファイルでない")) && res.error.contains(path),
                 qPrintable(res.error));
        QVERIFY(sameRecord(r, before));
    }
    QFile::remove(link);
    QFile::remove(fifo);
}

// A text field of any length is read whole, in every variant, and written back whole: a survey name of
// 300 characters, notes of a megabyte. (What a page has no room for it cuts where it draws it.)
void TestTestFile::longTextFieldsKeptWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("survey");
    QTest::addColumn<QString>("borehole");
    QTest::addColumn<QString>("notes");
    const QString longSurvey = QString(300, u'調'), longBorehole = QString(150, u'B') + QStringLiteral("-1");
    // Notes of two lines ("\n" is CR LF in the file), the second a megabyte long.
    const QString longNotes = QString(999, u'記') + QStringLiteral("\n") + QString(1024 * 1024, u'x');
    const QString notesRead = QString(longNotes).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QString rows = QStringLiteral("0,0\n10,60\n1,4,0\n2,3,0\n3,2,0\n4,1.5,0\n");
    QTest::newRow("HYT002") << cp932(QStringLiteral(
                                         "\"HYT002\",\"%1\"\n\"%2\",2,4,1,5\n2,4,0,4\n0,\"\",\"\",\"\"\n"
                                         "\"re\",\"se\",\"r\",\"ve\"\n\"%3\"\n")
                                         .arg(longSurvey, longBorehole, longNotes) +
                                     rows)
                            << longSurvey << longBorehole << notesRead;
    QTest::newRow("headerless")
        << cp932(longBorehole + QStringLiteral(",2,4,1,5,2,2,0,4\n0,0\n10,60\n1,4\n2,3\n\"%1\",\"%2\"\n")
                                    .arg(longNotes, longSurvey))
        << longSurvey << longBorehole.toUpper() << notesRead;
    QTest::newRow("HYTM01")
        << cp932(QStringLiteral("HYTM01\n%1\n\n2 4\n\n1 5\n\n10 60\nWL\n1 4\n2 3\nE\n").arg(longBorehole))
        << QString() << longBorehole << DefaultNotes;
}

void TestTestFile::longTextFieldsKeptWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, survey);
    QFETCH(QString, borehole);
    QFETCH(QString, notes);
    const QString path = m_tmp.filePath(QStringLiteral("long.HYT"));
    QVERIFY(WriteFileBytes(path, bytes));
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    const TestFileReadResult res = ReadTestFile(path, r);
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(r.SurveyName, survey);
    QCOMPARE(r.BoreholeNo, borehole);
    QCOMPARE(r.Notes, notes);

    // Written as "HYT002" and read again: every text as it was, the result texts too.
    r.RateText = QString(200, u'9');
    r.KMantissaText = QString(100, u'1');
    r.KExponentText = QString(50, u'-');
    const QString copy = m_tmp.filePath(QStringLiteral("long-copy.HYT"));
    QVERIFY(WriteTestFile(copy, r));
    TestRecord back;
    ResetTestRecordAtStartUp(back, 0);
    QVERIFY(ReadTestFile(copy, back).ok);
    QVERIFY(sameRecord(back, r));
}

void TestTestFile::writerRefuses_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("double quote in the survey name") << 0 << "調査名";
    QTest::newRow("character outside code page 932 in the borehole number") << 1 << "ボーリング番号";
    QTest::newRow("emoji in the notes") << 2 << "記事";
    QTest::newRow("infinite depth") << 3 << "試験深度(上端)";
    QTest::newRow("nan level of reading 2") << 4 << "回復水位(2行目)";
    QTest::newRow("infinite volume of row 1") << 5 << "揚水量(1行目)";
    QTest::newRow("nan fit points") << 6 << "近似点数";
}

void TestTestFile::writerRefuses()
{
    QFETCH(int, field);
    QFETCH(QString, named);
    TestRecord r = busyRecord();
    r.TestKind = 0;
    const float inf = std::numeric_limits<float>::infinity();
    switch (field) {
    case 0:
        r.SurveyName = QStringLiteral("\"調査\"");
        break;
    case 1:
        r.BoreholeNo = QStringLiteral("B-ñ");
        break;
    case 2:
        r.Notes = QStringLiteral("記事\U0001F600");
        break;
    case 3:
        r.DepthTop = inf;
        break;
    case 4:
        r.RecLevel[2] = std::nanf("");
        break;
    case 5:
        r.RateVolume[1] = -inf;
        break;
    case 6:
        r.FitPoints = std::nanf("");
        break;
    }
    QString error;
    QCOMPARE(TestFileText(r, &error), QString());
    QVERIFY2(error.contains(named), qPrintable(error));

    // The file that was there stays byte for byte.
    const QString path = m_tmp.filePath(QStringLiteral("refused.HYT"));
    const QByteArray old = FileBytes(QStringLiteral(HYTRACE_EXAMPLES_DIR "/pumping.HYT"));
    QVERIFY(WriteFileBytes(path, old));
    error.clear();
    QVERIFY(!WriteTestFile(path, r, &error));
    QVERIFY(error.contains(named));
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(QDir(m_tmp.path()).entryList(QStringList() << QStringLiteral("refused*")).size(), 1);
}

void TestTestFile::failedWriteLeavesOldFile()
{
    // The disk refuses the bytes (a file size limit holds even for root): the old file stays.
    const QString path = m_tmp.filePath(QStringLiteral("limited.HYT"));
    const QByteArray old = QByteArrayLiteral("old");
    QVERIFY(WriteFileBytes(path, old));
    TestRecord r = busyRecord();
    r.Notes = QString(1000, u'記'); // a thousand characters of notes, twice the limit in bytes

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = WriteTestFile(path, r, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(QDir(m_tmp.path()).entryList(QStringList() << QStringLiteral("limited*")).size(), 1);
    // Without the limit the same write goes through.
    QVERIFY(WriteTestFile(path, r));
    TestRecord back;
    QVERIFY(ReadTestFile(path, back).ok);
    QCOMPARE(back.Notes, r.Notes);
}

void TestTestFile::writeToImpossiblePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent is a regular file") << "plain.txt/test.HYT";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("parent missing") << "none/test.HYT";
}

void TestTestFile::writeToImpossiblePath()
{
    QFETCH(QString, name);
    QVERIFY(WriteFileBytes(m_tmp.filePath(QStringLiteral("plain.txt")), "plain"));
    QDir(m_tmp.path()).mkpath(QStringLiteral("folder"));
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    QString error;
    QVERIFY(!WriteTestFile(m_tmp.filePath(name), r, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileBytes(m_tmp.filePath(QStringLiteral("plain.txt"))), QByteArray("plain"));
    QVERIFY(QFileInfo(m_tmp.filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(!WriteTestFile(QString(), r, &error));
}

QTEST_APPLESS_MAIN(TestTestFile)
#include "tst_testfile.moc"
