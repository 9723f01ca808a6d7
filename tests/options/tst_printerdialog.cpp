// SPDX-License-Identifier: GPL-3.0-or-later
// The printer settings dialog on the CUPS test queue, driven by keys and clicks.
#include "settings/dialogs/frmpdialog.h"
#include "settings/printerchoice.h"
#include "settings/printerlayer.h"
#include "tests/settings/cupstestqueue.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

template <typename T> T *child(QWidget *dialog, const char *name)
{
    return TestSupport::Control<T>(dialog, QString::fromLatin1(name));
}

} // namespace

class TestPrinterDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrinterLayer> m_layer;

    static void open(FrmPDialog &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // The access key of a control's caption, then a key on the control.
    static void keyOn(FrmPDialog &dialog, Qt::Key access, Qt::Key key)
    {
        QTest::keyClick(&dialog, access, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    static void clickOk(FrmPDialog &dialog)
    {
        QTest::mouseClick(child<QPushButton>(&dialog, "CmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    PrinterSetup onTestQueue() const
    {
        PrinterSetup setup;
        setup.PrinterName = TestQueue;
        return setup;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_CUPS_TEST_QUEUE();
        m_layer = std::make_unique<PrinterLayer>();
        bool present = false;
        for (const InstalledPrinter &p : m_layer->installedPrinters())
            present = present || p.deviceName == TestQueue;
        QVERIFY2(present, "the printer layer does not list the CUPS test queue");
    }
    void init()
    {
        QVERIFY(m_layer->selectPrinter(TestQueue));
        m_layer->printer().setPageSize(QPageSize(QPageSize::A4));
    }

    void opensOnThePrinterInUseWithItsValues()
    {
        Session session; // as at start-up: the choice taken from the printer in use
        TakePrinterSetupFromSystem(session, *m_layer);
        QCOMPARE(session.printer.PrinterName, TestQueue);
        PrinterSetup &setup = session.printer;
        bool pending = true;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("プリンタ設定"));
        QVERIFY(!pending);
        QCOMPARE(child<QComboBox>(&dialog, "CmbPrName")->currentText(), TestQueue);
        QVERIFY(child<QLabel>(&dialog, "LblSyurui")->text().startsWith(QStringLiteral("種類:    ")));
        QCOMPARE(child<QLabel>(&dialog, "LblSyurui")->text(),
                 QStringLiteral("種類:    ") + m_layer->driverName());
        QCOMPARE(child<QLabel>(&dialog, "LblBasyo")->text(), QStringLiteral("場所:    ") + m_layer->port());
        QCOMPARE(child<QComboBox>(&dialog, "CmbPSize")->currentText(), PaperSizeName(m_layer->paperSize()));
        QCOMPARE(child<QComboBox>(&dialog, "CmbKyushi")->currentText(), PaperBinName(m_layer->paperBin()));
        QCOMPARE(child<QLineEdit>(&dialog, "TxbBusu")->text(), QStringLiteral("1"));
        QVERIFY(child<QRadioButton>(&dialog, "OptPOri(0)")->isChecked());
        auto *sizes = child<QComboBox>(&dialog, "CmbPSize");
        QCOMPARE(sizes->count(), 16);
        QCOMPARE(sizes->itemText(0), QStringLiteral("レター、8 1/2 x 11 inch"));
        QCOMPARE(sizes->itemText(15), QStringLiteral("その他(不明)"));
        auto *bins = child<QComboBox>(&dialog, "CmbKyushi");
        QCOMPARE(bins->count(), 13);
        QCOMPARE(bins->itemText(11), QStringLiteral("カセットカートリッジ"));
        QCOMPARE(bins->itemText(12), QStringLiteral("その他(不明)"));
    }

    void okWritesTheChoiceAndAsksForItToBeApplied()
    {
        PrinterSetup setup; // the printer as the system has it
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        keyOn(dialog, Qt::Key_Z, Qt::Key_Home); // the first size: letter
        QTest::mouseClick(child<QRadioButton>(&dialog, "OptPOri(1)"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(&dialog, "LblPOri")->geometry(), QRect(21, 45, 37, 28));
        QTest::mouseClick(child<QRadioButton>(&dialog, "OptPOri(0)"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(&dialog, "LblPOri")->geometry(), QRect(24, 41, 28, 37));
        QTest::mouseClick(child<QRadioButton>(&dialog, "OptPOri(1)"), Qt::LeftButton);
        auto *copies = child<QLineEdit>(&dialog, "TxbBusu");
        QTest::mouseClick(copies, Qt::LeftButton);
        QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(copies, "3");
        clickOk(dialog);
        QVERIFY(pending);
        QCOMPARE(setup.PrinterName, TestQueue);
        QCOMPARE(setup.PaperSize, int16_t(1));
        QCOMPARE(setup.Copies, int16_t(3));
        QCOMPARE(setup.Orientation, int16_t(2));
    }

    void cancelKeepsTheSavedPrinter()
    {
        PrinterSetup setup = onTestQueue();
        setup.PrinterName = QStringLiteral("HytraceGoneQueue");
        setup.PaperSize = 8;
        const PrinterSetup before = setup;
        bool pending = true;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        QVERIFY(!pending);
        // A printer no longer installed: the list shows the one printing falls back to.
        auto *printers = child<QComboBox>(&dialog, "CmbPrName");
        QVERIFY(printers->currentIndex() >= 0);
        keyOn(dialog, Qt::Key_N, Qt::Key_End); // choose a printer of the list
        QCOMPARE(printers->currentText(), printers->itemText(printers->count() - 1));
        keyOn(dialog, Qt::Key_Z, Qt::Key_Home);
        QTest::mouseClick(child<QPushButton>(&dialog, "CmdCancel"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(pending);
        QCOMPARE(setup.PrinterName, before.PrinterName);
        QCOMPARE(setup.PaperSize, before.PaperSize);
        QCOMPARE(setup.Copies, before.Copies);
        QCOMPARE(setup.Orientation, before.Orientation);
    }

    void closeBoxCancelsToo()
    {
        PrinterSetup setup = onTestQueue();
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        keyOn(dialog, Qt::Key_Z, Qt::Key_Home);
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(pending);
        QCOMPARE(setup.PaperSize, int16_t(9));
    }

    void copiesOutsideTheRangeBecomeOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("bar");
        QTest::newRow("0") << "0"
                           << "1" << 1;
        QTest::newRow("1000") << "1000"
                              << "1" << 1;
        QTest::newRow("not a number") << "x"
                                      << "1" << 1;
        QTest::newRow("25") << "25"
                            << "25" << 25;
        QTest::newRow("999") << "999"
                             << "999" << 999;
        QTest::newRow("rounded") << "12.5"
                                 << "12.5" << 13;
        QTest::newRow("full-width") << "＋１２"
                                    << "+12" << 12;
    }
    void copiesOutsideTheRangeBecomeOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, bar);
        PrinterSetup setup = onTestQueue();
        setup.Copies = 7;
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        auto *copies = child<QLineEdit>(&dialog, "TxbBusu");
        auto *scroll = child<QScrollBar>(&dialog, "VScroll1");
        QCOMPARE(copies->text(), QStringLiteral("7"));
        QCOMPARE(-scroll->value(), 7);
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QVERIFY(copies->hasFocus());
        QTRY_COMPARE(copies->selectedText(), QStringLiteral("7"));
        TestSupport::TypeText(copies, typed);
        QTest::keyClick(copies, Qt::Key_Tab);
        QCOMPARE(copies->text(), shown);
        if (shown != QStringLiteral("1")) QCOMPARE(-scroll->value(), bar);
        clickOk(dialog);
        QCOMPARE(int(setup.Copies), bar);
    }

    void theBarsUpArrowAddsOne()
    {
        PrinterSetup setup = onTestQueue();
        setup.Copies = 25;
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        auto *scroll = child<QScrollBar>(&dialog, "VScroll1");
        QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(scroll->width() / 2, 2));
        QCOMPARE(child<QLineEdit>(&dialog, "TxbBusu")->text(), QStringLiteral("26"));
        QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(scroll->width() / 2, scroll->height() - 3));
        QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(scroll->width() / 2, scroll->height() - 3));
        QCOMPARE(child<QLineEdit>(&dialog, "TxbBusu")->text(), QStringLiteral("24"));
    }

    void unnamedCodesShowAsOther_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bin");
        QTest::addColumn<QString>("sizeShown");
        QTest::addColumn<QString>("binShown");
        QTest::addColumn<int>("sizeSaved");
        QTest::addColumn<int>("binSaved");
        QTest::newRow("custom size 256") << 256 << 7 << "その他(不明)"
                                         << "自動(既定値)" << 0 << 7;
        QTest::newRow("bin 12 is kept") << 9 << 12 << "A4、210 x 297 mm"
                                        << "その他(不明)" << 9 << 12;
        QTest::newRow("bin 20") << 9 << 20 << "A4、210 x 297 mm"
                                << "その他(不明)" << 9 << 0;
        QTest::newRow("bin 14") << 13 << 14 << "B5、182 x 257 mm"
                                << "カセットカートリッジ" << 13 << 14;
    }
    void unnamedCodesShowAsOther()
    {
        QFETCH(int, size);
        QFETCH(int, bin);
        QFETCH(QString, sizeShown);
        QFETCH(QString, binShown);
        QFETCH(int, sizeSaved);
        QFETCH(int, binSaved);
        PrinterSetup setup = onTestQueue();
        setup.PaperSize = int16_t(size);
        setup.PaperBin = int16_t(bin);
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        QCOMPARE(child<QComboBox>(&dialog, "CmbPSize")->currentText(), sizeShown);
        QCOMPARE(child<QComboBox>(&dialog, "CmbKyushi")->currentText(), binShown);
        clickOk(dialog);
        QCOMPARE(int(setup.PaperSize), sizeSaved);
        QCOMPARE(int(setup.PaperBin), binSaved);
    }

    void aPrinterReportingACustomSizeShowsOther()
    {
        // The printer in use has a size of its own, which has no code of the list.
        QVERIFY(m_layer->printer().setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter)));
        if (m_layer->paperSize() != 256) QSKIP("the queue does not take a custom size");
        PrinterSetup setup; // the printer as the system has it
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        if (m_layer->paperSize() != 256) QSKIP("choosing the queue again reset its size");
        QCOMPARE(child<QComboBox>(&dialog, "CmbPSize")->currentText(), QStringLiteral("その他(不明)"));
        clickOk(dialog);
        QCOMPARE(setup.PaperSize, int16_t(0));
    }

    // Through the printer-settings command: the choice made in the dialog, or after Cancel the saved
    // one, is the printer in use afterwards.
    void theCommandAppliesTheChoiceOrTheSavedOne_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sizeInUse");
        QTest::newRow("OK") << "CmdOK" << 1;
        QTest::newRow("Cancel") << "CmdCancel" << 9;
    }
    void theCommandAppliesTheChoiceOrTheSavedOne()
    {
        QFETCH(QString, button);
        QFETCH(int, sizeInUse);
        Session session;
        session.OwnPrinterDialog = true;
        session.printer = onTestQueue();
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<FrmPDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto closeAnyway = qScopeGuard([dialog] {
                if (dialog->isVisible()) dialog->reject();
            }); // never left hanging
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QVERIFY(!session.PrinterApplyPending);
            keyOn(*dialog, Qt::Key_Z, Qt::Key_Home); // letter
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
            answered = true;
        });
        RunPrinterSettingsCommand(session, *m_layer, nullptr, RunPrinterDialog);
        QVERIFY(answered);
        QVERIFY(session.PrinterApplyPending);
        QCOMPARE(m_layer->deviceName(), TestQueue);
        QCOMPARE(m_layer->paperSize(), sizeInUse);
        QCOMPARE(int(session.printer.PaperSize), sizeInUse);
    }

    void otherAfterA4KeepsA4()
    {
        PrinterSetup setup = onTestQueue();
        setup.PaperSize = 1;
        bool pending = false;
        FrmPDialog dialog(setup, pending, *m_layer);
        open(dialog);
        auto *sizes = child<QComboBox>(&dialog, "CmbPSize");
        QTest::keyClick(&dialog, Qt::Key_Z, Qt::AltModifier);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(sizes, Qt::Key_Down);
        QCOMPARE(sizes->currentText(), QStringLiteral("A4、210 x 297 mm"));
        QTest::keyClick(sizes, Qt::Key_End);
        QCOMPARE(sizes->currentText(), QStringLiteral("その他(不明)"));
        QCOMPARE(dialog.chosenPaperSize(), 9);
        clickOk(dialog);
        QCOMPARE(setup.PaperSize, int16_t(9));
    }
};

QTEST_MAIN(TestPrinterDialog)
#include "tst_printerdialog.moc"
