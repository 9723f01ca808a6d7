// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet of a test file as the program prints it: opened in the main window, printed from the
// preview, and written by hytrace-cli sheet; the same page text for a file beyond the boxes' masks.
#include "core/testfile.h"
#include "settings/printerlayer.h"
#include "sheet/frmview.h"
#include "tests/sheet/sheetfixtures.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestOpenPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void openedAndPrintedIsTheSheetCommandsPage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const TestRecord t = BeyondTheMasksTest();
        const QString file = dir.filePath(QStringLiteral("B-7.HYT"));
        QVERIFY(WriteTestFile(file, t));

        Session session;
        ResetTestRecordAtStartUp(session.test, 0);
        session.OwnerLine = DefaultOwnerLine;
        ScriptedDialogs dialogs;
        EntryForm form(session.test, session.document);
        Hytest main(session, form, dialogs);
        main.startUp();
        dialogs.choose(file);
        main.command(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(session.document.DocumentPath, file);

        PrinterLayer printer;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputPdf(printed);
        QPointer<FrmView> preview;
        FrmView *view = OpenDataSheetPreview(preview, session, form, printer, dialogs, &main);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);

        const QString written = dir.filePath(QStringLiteral("sheet.pdf"));
        const TestSupport::ProgramRun cli = TestSupport::RunProgram(
            QStringLiteral(HYTRACE_CLI), {QStringLiteral("sheet"), file, QStringLiteral("-o"), written});
        QVERIFY(cli.finished);
        QCOMPARE(cli.exitCode, 0);

        const TestSupport::ProgramRun a = TestSupport::PdfText(printed);
        if (!a.started) QSKIP("pdftotext is not installed");
        const TestSupport::ProgramRun b = TestSupport::PdfText(written);
        QVERIFY(a.finished && b.finished);
        QVERIFY(a.out.contains("146.0"));
        QCOMPARE(b.out, a.out);
    }
};

QTEST_MAIN(TestOpenPrint)
#include "tst_openprint.moc"
