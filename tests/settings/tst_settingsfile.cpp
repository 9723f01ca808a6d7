// SPDX-License-Identifier: GPL-3.0-or-later
// "HYTSET.INI": reading with its edge cases, the written file byte for byte, and a failed write.
#include "core/cp932.h"
#include "core/settingsfile.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The state at start-up before the file is read: the defaults and the system printer's values.
Session startUpSession(const QString &folder, bool ownPrinterDialog)
{
    Session s;
    s.AppFolder = folder + u'/';
    s.OwnPrinterDialog = ownPrinterDialog;
    s.printer = {QStringLiteral("SystemPrinter"), 8, 7, 1, 1};
    return s;
}

// Every value the file carries, in one line a failure can show.
QString valuesOf(const Session &s)
{
    const AppSettings &a = s.settings;
    const PrinterSetup &p = s.printer;
    return QStringLiteral("method %1/%2 a4 %3 widths %4,%5,%6,%7 colours %8,%9,%10 kexp %11 keep %12 "
                          "printer [%13] %14 %15 %16 %17")
        .arg(s.test.Method)
        .arg(s.test.DefaultMethod)
        .arg(a.A4Locked)
        .arg(a.LineWidth[1])
        .arg(a.LineWidth[2])
        .arg(a.LineWidth[3])
        .arg(a.LineWidth[4])
        .arg(a.GraphColor[1])
        .arg(a.GraphColor[2])
        .arg(a.GraphColor[3])
        .arg(a.KExponentStyle)
        .arg(a.KeepDeltaSInGraph)
        .arg(p.PrinterName)
        .arg(p.PaperSize)
        .arg(p.PaperBin)
        .arg(p.Copies)
        .arg(p.Orientation);
}

const QString Defaults = QStringLiteral(
    "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1");

using TestSupport::FileBytes;
using TestSupport::WriteFileBytes;

// A session whose every value differs from the defaults.
Session changedSession(const QString &folder, bool ownPrinterDialog)
{
    Session s = startUpSession(folder, ownPrinterDialog);
    s.test.Method = 1;
    s.settings.A4Locked = 1;
    s.settings.LineWidth = {0, 2, 4, 6, 5};
    s.settings.GraphColor = {0, 0, 15, -1};
    s.settings.KExponentStyle = 1;
    s.settings.KeepDeltaSInGraph = 0;
    s.printer = {QStringLiteral("事務所=2F"), 13, 4, 3, 2};
    return s;
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writtenFile_data();
    void writtenFile();
    void failedWriteKeepsTheEarlierFile();
    void zeroPenWidths_data();
    void zeroPenWidths();
    void settingsTextOrNot_data();
    void settingsTextOrNot();
    void penWidthsHeldWhenDrawing();
};

// A file named as the settings file on a command line must be one: a line that sets a known key.
void TestSettingsFile::settingsTextOrNot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isSettings");
    Session s;
    QTest::newRow("as written") << SettingsText(s) << true;
    QTest::newRow("one known key") << QStringLiteral("LineWidth1=4\r\n") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a test file") << QStringLiteral("\"HYT002\",\"調査\"\r\n\"B-1\",2,4,1,5\r\n") << false;
    QTest::newRow("unknown keys only") << QStringLiteral("Colour=red\r\nKEISANSIKI=1\r\n") << false;
    QTest::newRow("a known key after the first empty line")
        << QStringLiteral("x\r\n\r\nKeisanSiki=1\r\n") << false;
}

void TestSettingsFile::settingsTextOrNot()
{
    QFETCH(QString, text);
    QFETCH(bool, isSettings);
    QCOMPARE(IsSettingsText(text), isSettings);
}

// A pen far wider than the page can show is drawn at the widest usable width; the setting keeps its
// value and is written back as it was read.
void TestSettingsFile::penWidthsHeldWhenDrawing()
{
    QCOMPARE(UsablePenWidth(32767), MaxPenWidth);
    QCOMPARE(UsablePenWidth(static_cast<int16_t>(MaxPenWidth + 1)), MaxPenWidth);
    QCOMPARE(UsablePenWidth(static_cast<int16_t>(MaxPenWidth)), MaxPenWidth);
    QCOMPARE(UsablePenWidth(3), 3);
    QCOMPARE(UsablePenWidth(-32768), 1);
    Session s;
    ReadSettingsText(s, QStringLiteral("LineWidth1=32767\r\n"));
    QCOMPARE(s.settings.LineWidth[1], int16_t(32767));
    QVERIFY(SettingsText(s).contains(QStringLiteral("\r\nLineWidth1=32767\r\n")));
}

void TestSettingsFile::reading_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // after reading and the start-up replacement of zero widths

    auto lines = [](QStringList l) { return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); };
    const QString elevenLines =
        lines({"KeisanSiki=1", "A4Locked=1", "LineWidth1=2", "LineWidth2=4", "LineWidth3=6", "LineWidthds=5",
               "GraphColor1=0", "GraphColor2=15", "GraphColor3=-1", "k-Exponent=1", "Smax-dSAdjust=0"});

    QTest::newRow("no file") << false << QString() << Defaults;
    QTest::newRow("written without printer lines, read with own printer dialog")
        << true << elevenLines
        << "method 1/1 a4 1 widths 2,4,6,5 colours 0,15,-1 kexp 1 keep 0 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("LineWidth2=0 becomes 2")
        << true << lines({"LineWidth1=4", "LineWidth2=0"})
        << "method 0/0 a4 0 widths 4,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("every width 0") << true
                                   << lines({"LineWidth1=0", "LineWidth2=0", "LineWidth3=0", "LineWidthds=0"})
                                   << Defaults;
    QTest::newRow("an empty line ends the reading")
        << true << lines({"A4Locked=1", "", "LineWidth1=5", "KeisanSiki=1"})
        << "method 0/0 a4 1 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("ApliPSize=9")
        << true << lines({"ApliPSize=9"})
        << "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 9 7 1 1";
    QTest::newRow("KeisanSiki=1 sets the method and the default method")
        << true << lines({"KeisanSiki=1"})
        << "method 1/1 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("a method other than 0 or 1 keeps the method")
        << true << lines({"KeisanSiki=1", "KeisanSiki=5", "A4Locked=1", "KeisanSiki=-1"})
        << "method 1/1 a4 1 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("printer lines")
        << true << lines({"ApliPrinter=事務所のプリンタ", "ApliPSize=13", "ApliPBin=4", "ApliPOrient=2"})
        << "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [事務所のプリンタ] 13 4 1 2";
    QTest::newRow("a printer name with = is cut there")
        << true << lines({"ApliPrinter=Office=2F=x"})
        << "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [Office] 8 7 1 1";
    QTest::newRow("the printer name is taken with its blanks")
        << true << lines({"ApliPrinter= Office "})
        << "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [ Office ] 8 7 1 1";
    QTest::newRow("an empty printer name")
        << true << lines({"ApliPrinter="})
        << "method 0/0 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [] 8 7 1 1";
    QTest::newRow("halves to the even neighbour")
        << true
        << lines({"LineWidth1=2.5", "LineWidth2=3.5", "LineWidth3=4.51", "GraphColor1=-0.5",
                  "GraphColor2=1.5E1", "k-Exponent=0.5"})
        << "method 0/0 a4 0 widths 2,4,5,3 colours 0,15,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("the number the value begins with, blanks ignored")
        << true << lines({"LineWidth1= 4 px", "GraphColor1=abc", "GraphColor2=", "LineWidth3=5=6"})
        << "method 0/0 a4 0 widths 4,2,5,3 colours 0,0,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("keys are exact and with case")
        << true << lines({"keisansiki=1", "A4Locked =1", " A4Locked=1", "Unknown=3", "=1"}) << Defaults;
    QTest::newRow("a known key without = is skipped")
        << true << lines({"A4Locked", "LineWidth1", "KeisanSiki=1"})
        << "method 1/1 a4 0 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("numbers outside 16 bits keep the value")
        << true
        << lines({"LineWidth1=32767", "LineWidth2=32768", "LineWidth3=-32768", "LineWidthds=-32769",
                  "GraphColor1=32767.5", "GraphColor2=1E9"})
        << "method 0/0 a4 0 widths 32767,2,-32768,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 "
           "7 1 1";
    QStringList fifty(50, QStringLiteral("Other=1"));
    QTest::newRow("line 51 is read")
        << true << lines(fifty + QStringList{"A4Locked=1"})
        << "method 0/0 a4 1 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
    QTest::newRow("line 52 is not") << true << lines(fifty + QStringList{"Other=1", "A4Locked=1"})
                                    << Defaults;
    QTest::newRow("the last key of several wins") << true << lines({"A4Locked=1", "A4Locked=0"}) << Defaults;
    QTest::newRow("a file without a last line end")
        << true << QStringLiteral("A4Locked=1")
        << "method 0/0 a4 1 widths 1,2,3,3 colours 9,12,12 kexp 0 keep 1 printer [SystemPrinter] 8 7 1 1";
}

void TestSettingsFile::reading()
{
    QFETCH(bool, exists);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    Session s = startUpSession(dir.path(), true);
    if (exists) {
        const auto bytes = Cp932::encode(file);
        QVERIFY(bytes);
        QVERIFY(WriteFileBytes(dir.filePath(SettingsFileName), *bytes));
    }
    ReadSettingsText(s, SettingsFileText(s));
    ReplaceZeroPenWidths(s.settings);
    QCOMPARE(valuesOf(s), expected);

    // A file of another name, read through its path, gives the same.
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    if (exists) QVERIFY(QFile::copy(dir.filePath(SettingsFileName), other));
    Session byPath = startUpSession(dir.path(), true);
    QString otherText;
    if (exists) QVERIFY(ReadCp932File(other, &otherText));
    ReadSettingsText(byPath, otherText);
    ReplaceZeroPenWidths(byPath.settings);
    QCOMPARE(valuesOf(byPath), expected);
}

void TestSettingsFile::writtenFile_data()
{
    QTest::addColumn<bool>("ownPrinterDialog");
    QTest::addColumn<QString>("golden");
    QTest::newRow("own printer dialog: fifteen lines") << true << "hytset-own-printer-dialog.ini";
    QTest::newRow("system printer dialog: eleven lines") << false << "hytset-system-printer-dialog.ini";
}

void TestSettingsFile::writtenFile()
{
    QFETCH(bool, ownPrinterDialog);
    QFETCH(QString, golden);
    QTemporaryDir dir;
    const Session s = changedSession(dir.path(), ownPrinterDialog);
    QString error;
    QVERIFY2(WriteSettings(s, &error), qPrintable(error));
    const QByteArray written = FileBytes(dir.filePath(SettingsFileName));
    QCOMPARE(written, FileBytes(QStringLiteral(HYTRACE_TEST_DATA_DIR "/") + golden));

    // Read back at the next start, the file gives the values it was written from, the printer name cut
    // at its "=" and the copies as the system printer has them.
    Session next = startUpSession(dir.path(), ownPrinterDialog);
    ReadSettingsText(next, SettingsFileText(next));
    Session want = s;
    if (ownPrinterDialog)
        want.printer.PrinterName = QStringLiteral("事務所");
    else
        want.printer = next.printer;
    want.printer.Copies = 1;
    want.test.DefaultMethod = want.test.Method;
    QCOMPARE(valuesOf(next), valuesOf(want));
}

void TestSettingsFile::failedWriteKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(SettingsFileName);
    const QByteArray earlier =
        FileBytes(QStringLiteral(HYTRACE_TEST_DATA_DIR "/hytset-own-printer-dialog.ini"));
    QVERIFY(WriteFileBytes(path, earlier));
    Session s = changedSession(dir.path(), true);
    s.printer.PrinterName = QStringLiteral("Drucker-\u00e9\u20ac\U0001F5A8"); // no code page 932 form
    QString error;
    QVERIFY(!WriteSettings(s, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileBytes(path), earlier);

    Session nowhere = changedSession(dir.filePath(QStringLiteral("missing/folder")), true);
    QVERIFY(!WriteSettings(nowhere, &error));
}

void TestSettingsFile::zeroPenWidths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("all zero") << QList<int>{0, 0, 0, 0} << QList<int>{1, 2, 3, 3};
    QTest::newRow("none zero") << QList<int>{5, 6, 7, 8} << QList<int>{5, 6, 7, 8};
    QTest::newRow("negative stays") << QList<int>{-1, 0, 4, 0} << QList<int>{-1, 2, 4, 3};
}

void TestSettingsFile::zeroPenWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, expected);
    AppSettings a;
    for (int i = 0; i < 4; ++i)
        a.LineWidth[i + 1] = static_cast<int16_t>(widths[i]);
    ReplaceZeroPenWidths(a);
    QList<int> got;
    for (int i = 1; i <= 4; ++i)
        got << a.LineWidth[i];
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
