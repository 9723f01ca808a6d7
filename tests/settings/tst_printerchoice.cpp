// SPDX-License-Identifier: GPL-3.0-or-later
// The printer choice without a print server: the version switch, the program folder, the start-up
// steps and both ways of the printer-settings command, on a PDF file that takes every value.
#include "core/settingsfile.h"
#include "settings/printerchoice.h"
#include "settings/printerlayer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A layer printing to a PDF file in the folder, set to known values.
void prepare(PrinterLayer &layer, const QTemporaryDir &dir)
{
    layer.setOutputPdf(dir.filePath(QStringLiteral("out.pdf")));
    QVERIFY(layer.setPaperSize(9));
    QVERIFY(layer.setOrientation(1));
    QVERIFY(layer.setCopies(1));
}

QString valuesOf(PrinterLayer &layer)
{
    return QStringLiteral("size %1 bin %2 copies %3 orientation %4")
        .arg(layer.paperSize())
        .arg(layer.paperBin())
        .arg(layer.copies())
        .arg(layer.orientation());
}

} // namespace

class TestPrinterChoice : public QObject
{
    Q_OBJECT

private slots:
    void versionSwitch_data();
    void versionSwitch();
    void programFolder();
    void setupTakenFromThePrinterInUse();
    void applyOnlyWhenPending_data();
    void applyOnlyWhenPending();
    void startUp_data();
    void startUp();
    void ownDialogThenApply_data();
    void ownDialogThenApply();
    void systemDialogChoice_data();
    void systemDialogChoice();
    void realSystemDialog_data();
    void realSystemDialog();
};

void TestPrinterChoice::versionSwitch_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("own");
    QTest::newRow("6.1 Debian 12") << "6.1.0-18-amd64" << true;
    QTest::newRow("5.0") << "5.0.0" << true;
    QTest::newRow("5 alone") << "5" << true;
    QTest::newRow("10.2") << "10.2.3" << true;
    QTest::newRow("4.19") << "4.19.0-27-amd64" << false;
    QTest::newRow("4.99") << "4.99" << false;
    QTest::newRow("2.6.32") << "2.6.32-754.el6" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no number") << "unknown" << false;
}

void TestPrinterChoice::versionSwitch()
{
    QFETCH(QString, release);
    QFETCH(bool, own);
    QCOMPARE(OwnPrinterDialogForRelease(release), own);
}

void TestPrinterChoice::programFolder()
{
    QVERIFY(!KernelRelease().isEmpty());
    QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath() + u'/');
    QVERIFY(QFile::exists(ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

void TestPrinterChoice::setupTakenFromThePrinterInUse()
{
    QTemporaryDir dir;
    PrinterLayer layer;
    prepare(layer, dir);
    QVERIFY(layer.setPaperSize(8));
    QVERIFY(layer.setOrientation(2));
    QVERIFY(layer.setCopies(5));
    Session s;
    s.printer = {QStringLiteral("Other"), 1, 1, 9, 1};
    TakePrinterSetupFromSystem(s, layer);
    QCOMPARE(s.printer.PrinterName, layer.deviceName());
    QCOMPARE(s.printer.PaperSize, 8);
    QCOMPARE(s.printer.PaperBin, 7);
    QCOMPARE(s.printer.Orientation, 2);
    QCOMPARE(s.printer.Copies, 1);
}

void TestPrinterChoice::applyOnlyWhenPending_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pending") << true << "size 11 bin 7 copies 4 orientation 2";
    QTest::newRow("not pending") << false << "size 9 bin 7 copies 1 orientation 1";
}

void TestPrinterChoice::applyOnlyWhenPending()
{
    QFETCH(bool, pending);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    PrinterLayer layer;
    prepare(layer, dir);
    Session s;
    s.printer = {QStringLiteral("HytraceNoSuchPrinter"), 11, 7, 4, 2};
    s.PrinterApplyPending = pending;
    ApplyPrinterSetup(s, layer);
    QCOMPARE(valuesOf(layer), expected);
    QCOMPARE(s.PrinterApplyPending, pending); // the flag is the caller's
}

void TestPrinterChoice::startUp_data()
{
    const QString full = QStringLiteral("KeisanSiki=1\r\nLineWidth2=0\r\nApliPrinter=HytraceNoSuchPrinter\r\n"
                                        "ApliPSize=11\r\nApliPBin=7\r\nApliPOrient=2\r\n");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("setup"); // PrinterSetup after both steps; "*" is the system printer's name
    QTest::addColumn<QString>("printerValues");
    QTest::newRow("5.0 or more: the saved choice is applied")
        << "6.1.0-18-amd64" << full << true << "HytraceNoSuchPrinter 11 7 2"
        << "size 11 bin 7 copies 1 orientation 2";
    QTest::newRow("older: the printer keeps its values")
        << "4.19.0" << full << false << "HytraceNoSuchPrinter 11 7 2"
        << "size 9 bin 7 copies 1 orientation 1";
    QTest::newRow("a file without the printer lines: the system printer's values")
        << "6.1.0-18-amd64"
        << "KeisanSiki=1\r\nLineWidth2=0\r\n"
        << true << "* 9 7 1"
        << "size 9 bin 7 copies 1 orientation 1";
    QTest::newRow("some printer lines: those over the system printer's values")
        << "6.1.0-18-amd64"
        << "KeisanSiki=1\r\nLineWidth2=0\r\nApliPOrient=2\r\n"
        << true << "* 9 7 2"
        << "size 9 bin 7 copies 1 orientation 2";
}

void TestPrinterChoice::startUp()
{
    QFETCH(QString, release);
    QFETCH(QString, file);
    QFETCH(bool, own);
    QFETCH(QString, setup);
    QFETCH(QString, printerValues);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(SettingsFileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file.toLatin1());
    }
    PrinterLayer layer;
    prepare(layer, dir);
    Session s;
    s.settings.A4Locked = 1; // the defaults are set again before the file is read
    const QString text = PrepareSettingsAtStartUp(s, release, dir.path());
    QCOMPARE(text, file);
    QCOMPARE(s.OwnPrinterDialog, own);
    QCOMPARE(s.AppFolder, dir.path() + u'/');
    QCOMPARE(s.test.Method, 1);
    QCOMPARE(s.test.DefaultMethod, 1);
    QCOMPARE(s.settings.A4Locked, 0);
    QCOMPARE(s.settings.LineWidth[2], 2);

    // The printer steps follow later; an option changed in between stays as it is.
    s.settings.A4Locked = 1;
    TakePrinterChoiceAtStartUp(s, layer, text);
    QCOMPARE(s.PrinterApplyPending, false);
    QCOMPARE(s.settings.A4Locked, 1);
    setup.replace(QLatin1Char('*'), layer.deviceName().isEmpty() ? QStringLiteral("-") : layer.deviceName());
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(s.printer.PrinterName.isEmpty() ? QStringLiteral("-") : s.printer.PrinterName)
                 .arg(s.printer.PaperSize)
                 .arg(s.printer.PaperBin)
                 .arg(s.printer.Orientation),
             setup);
    QCOMPARE(s.printer.Copies, 1);
    QCOMPARE(valuesOf(layer), printerValues);
}

void TestPrinterChoice::ownDialogThenApply_data()
{
    QTest::addColumn<bool>("dialogSetsPending");
    QTest::addColumn<QString>("expected");
    QTest::newRow("closed with the request") << true << "size 11 bin 7 copies 4 orientation 2";
    QTest::newRow("closed without it") << false << "size 9 bin 7 copies 1 orientation 1";
}

void TestPrinterChoice::ownDialogThenApply()
{
    QFETCH(bool, dialogSetsPending);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    PrinterLayer layer;
    prepare(layer, dir);
    QVERIFY(layer.painter()); // a document in progress
    Session s;
    s.OwnPrinterDialog = true;
    int shown = 0;
    bool documentOpenInDialog = true;
    auto dialog = [&](Session &session, PrinterLayer &printers, QWidget *) {
        ++shown;
        documentOpenInDialog = printers.documentOpen();
        session.PrinterApplyPending = false;
        session.printer = {QString(), 11, 7, 4, 2};
        session.PrinterApplyPending = dialogSetsPending;
    };
    bool systemShown = false;
    RunPrinterSettingsCommand(s, layer, nullptr, dialog, [&](QPrinter &, QWidget *) {
        systemShown = true;
        return true;
    });
    QCOMPARE(shown, 1);
    QVERIFY(!systemShown);
    QVERIFY(!documentOpenInDialog);
    QVERIFY(!layer.documentOpen());
    QCOMPARE(valuesOf(layer), expected);
}

void TestPrinterChoice::systemDialogChoice_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestPrinterChoice::systemDialogChoice()
{
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    PrinterLayer layer;
    prepare(layer, dir);
    QVERIFY(layer.painter());
    Session s;
    s.OwnPrinterDialog = false;
    s.PrinterApplyPending = true;
    s.printer = {QStringLiteral("Saved"), 11, 7, 4, 2};
    const PrinterSetup before = s.printer;
    bool ownShown = false;
    bool documentOpenInDialog = true;
    bool begunInDialog = false;
    RunPrinterSettingsCommand(
        s, layer, nullptr, [&](Session &, PrinterLayer &, QWidget *) { ownShown = true; },
        [&](QPrinter &printer, QWidget *) {
            documentOpenInDialog = layer.documentOpen();
            begunInDialog = layer.painter() != nullptr; // a document begun meanwhile ends after the dialog
            if (accepted) {
                printer.setPageSize(QPageSize(QPageSize::A3));
                printer.setPageOrientation(QPageLayout::Landscape);
            }
            return accepted;
        });
    QVERIFY(!ownShown);
    QVERIFY(!documentOpenInDialog);
    QVERIFY(begunInDialog);
    QVERIFY(!layer.documentOpen());
    // The system's choice is the printer in use; the program's own choice is neither applied nor changed.
    QCOMPARE(valuesOf(layer), accepted ? QStringLiteral("size 8 bin 7 copies 1 orientation 2")
                                       : QStringLiteral("size 9 bin 7 copies 1 orientation 1"));
    QCOMPARE(s.printer.PrinterName, before.PrinterName);
    QCOMPARE(s.printer.PaperSize, before.PaperSize);
    QCOMPARE(s.printer.Orientation, before.Orientation);
}

void TestPrinterChoice::realSystemDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter accepts") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false;
}

void TestPrinterChoice::realSystemDialog()
{
    QFETCH(int, key);
    QFETCH(bool, accepted);
    PrinterLayer layer;
    const QString printerBefore = layer.printer().printerName();
    QString okText;
    bool wasPrintDialog = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        wasPrintDialog = dialog != nullptr;
        if (!dialog) return;
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) okText = ok->text();
        QTest::keyClick(dialog, Qt::Key(key));
    });
    QCOMPARE(ShowSystemPrintSetupDialog(layer.printer(), nullptr), accepted);
    QVERIFY(wasPrintDialog);
    QCOMPARE(okText, QStringLiteral("OK"));
    QCOMPARE(layer.printer().printerName(), printerBefore);
}

QTEST_MAIN(TestPrinterChoice)
#include "tst_printerchoice.moc"
