// SPDX-License-Identifier: GPL-3.0-or-later
// The continuous print from the main window: its command, the main window's test and document
// untouched by a run, and the sheets reaching the CUPS test queue.
#include "app/hytraceapp.h"
#include "batch/contprint.h"
#include "settings/printerlayer.h"
#include "sheet/drawingsurface.h"
#include "tests/batch/batchfixtures.h"
#include "tests/batch/queuejobs.h"
#include "tests/support/widgettesting.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

class TestContPrintMain : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The program with its own folder, the dialogs answered in advance.
    struct Program
    {
        QTemporaryDir folder;
        std::unique_ptr<HytraceApp> app = start(folder.path());
        Session &session = app->session();
        ScriptedDialogs &dialogs = static_cast<ScriptedDialogs &>(app->dialogs());
        PrinterLayer &printer = app->printerLayer();
        Hytest *main = &app->mainWindow();
        Program()
        {
            if (!QTest::qWaitForWindowActive(main)) qWarning("main window not active");
        }
        static std::unique_ptr<HytraceApp> start(const QString &folder)
        {
            auto app = std::make_unique<HytraceApp>(folder);
            app->setDialogs(std::make_unique<ScriptedDialogs>());
            app->startUp();
            return app;
        }
        QLineEdit *box(const QString &name) const { return main->findChild<QLineEdit *>(name); }
        ContPrint *contPrint() const { return main->findChild<ContPrint *>(); }
    };

    // The caption and the form of the main window as a person sees them.
    static QStringList windowState(Hytest &main)
    {
        return QStringList{main.windowTitle()} + TestSupport::WidgetStates(main.centralWidget());
    }

    ContPrint *openAndFill(Program &p, const QString &last, const QString &stem = "S-")
    {
        p.main->command("mnuContPr")->trigger();
        ContPrint *w = p.contPrint();
        if (!w) return nullptr;
        w->findChild<QLineEdit *>("Text1(0)")->setText(dir.path());
        w->findChild<QLineEdit *>("Text2(0)")->setText(stem);
        w->findChild<QLineEdit *>("Text4(0)")->setText(last);
        return w;
    }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        QVERIFY(BatchFixtures::writeSeries(dir.path(), "S-", {1, 2, 4}));
    }

    void commandPromptsFirst()
    {
        Program p;
        p.box("bvno")->setText("edited"); // modified: the command asks first
        p.dialogs.press(QMessageBox::Cancel);
        p.main->command("mnuContPr")->trigger();
        QCOMPARE(p.dialogs.asked.size(), size_t(1));
        QVERIFY(p.dialogs.asked[0].text.contains("変更を保存しますか。"));
        QVERIFY(!p.contPrint());
        p.dialogs.press(QMessageBox::No);
        p.main->command("mnuContPr")->trigger();
        QVERIFY(p.contPrint());
        QVERIFY(p.contPrint()->isVisible());
        p.main->command("mnuContPr")->trigger(); // open already: no second window
        QCOMPARE(p.main->findChildren<ContPrint *>().size(), 1);
    }

    // A run shows every file in the main window's boxes and reads it into the record; when it ends the
    // window is back at the test it held, down to the notes, marks, labels, caption and document.
    void runLeavesTheWindowAsItWas()
    {
        Program p;
        QTemporaryDir out;
        p.printer.setOutputPdf(out.filePath("sheet.pdf"));
        TestRecord doc = BatchFixtures::recoveryTest("DOC-1");
        doc.SurveyName = "元の調査";
        doc.Notes = "元の記事\r\n二行目";
        doc.TestKind = 1;
        doc.Method = 1;
        doc.FitPoints = 3;
        doc.RecIgnore[2] = 1;
        TestSupport::SetRateRows(doc, {{5, 7.5f}, {12, 7.0f}, {20, 6.5f}});
        const QString path = out.filePath("OPEN.HYT");
        QVERIFY(WriteTestFile(path, doc));
        p.dialogs.choose(path);
        p.main->openTest();
        // Edits by hand, not saved: a box typed in and left, a mark clicked, a word added to the notes.
        p.box("dept(1)")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(p.box("dept(1)"), "6.255");
        QTest::keyClick(p.box("dept(1)"), Qt::Key_Return);
        QTest::mouseClick(p.main->findChild<QCheckBox *>("ChkNoUse(4)"), Qt::LeftButton);
        auto *notes = p.main->findChild<QPlainTextEdit *>("TxtKiji");
        notes->setFocus(Qt::TabFocusReason);
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, "X");
        p.box("bvno")->setFocus(Qt::TabFocusReason);
        const QStringList before = windowState(*p.main);
        const QString recordBefore = TestFileText(p.session.test);
        const DocumentState docBefore = p.session.document;
        QCOMPARE(docBefore.Modified, int16_t(1));
        QVERIFY(before.contains("dept(1)=6.26"));
        QVERIFY(before.contains("ChkNoUse(4) on"));

        p.dialogs.press(QMessageBox::No); // the command's save prompt
        ContPrint *w = openAndFill(p, "05");
        QVERIFY(w);
        QTest::mouseClick(w->findChild<QPushButton *>("CmdCnPr"), Qt::LeftButton);
        const TestSupport::ProgramRun pdf = TestSupport::PdfText(out.filePath("sheet.pdf"));
        QVERIFY(pdf.out.contains("No.4")); // the last sheet is the series' file
        QCOMPARE(w->findChild<QLabel *>("Label6")->text(), QString(" 印刷待機中"));

        QCOMPARE(windowState(*p.main), before);
        QCOMPARE(TestFileText(p.session.test), recordBefore);
        QCOMPARE(p.session.test.RecIgnore[4], int16_t(1));
        QCOMPARE(p.session.document.Modified, docBefore.Modified);
        QCOMPARE(p.session.document.DocumentPath, path);
        QCOMPARE(p.session.document.CurrentFilePath, path);
        QCOMPARE(p.session.document.PromptPath, path);

        // The save goes to the document, with the test the window shows.
        p.main->command("mnuSave")->trigger();
        QCOMPARE(p.dialogs.asked.size(), size_t(2)); // the open dialog and the command's prompt only
        TestRecord back;
        QVERIFY(ReadTestFile(path, back).ok);
        QCOMPARE(back.BoreholeNo, QString("DOC-1"));
        QCOMPARE(back.SurveyName, QString("元の調査"));
        QCOMPARE(back.Notes, QString("元の記事\r\n二行目X"));
        QCOMPARE(back.DepthBottom, 6.26f);
        QCOMPARE(back.RateRowCount, 3);
        QCOMPARE(back.RecIgnore[4], int16_t(1));
        QCOMPARE(back.TestKind, int16_t(1));
        QCOMPARE(back.FitPoints, 3.0f);
    }

    void sheetsReachTheTestQueue()
    {
        REQUIRE_CUPS_TEST_QUEUE();
        Program p;
        QVERIFY(p.printer.selectPrinter(TestQueue));
        // Other tests print on the same queue at the same time: the jobs, named by their files, are
        // known by a stem of their own.
        const QString stem = "hytrace-" + QUuid::createUuid().toString(QUuid::Id128).left(12) + "-";
        QVERIFY(BatchFixtures::writeSeries(dir.path(), stem, {1, 2, 4}));
        ContPrint *w = openAndFill(p, "04", stem);
        QVERIFY(w);
        QTest::mouseClick(w->findChild<QPushButton *>("CmdCnPr"), Qt::LeftButton);
        // Files 01, 02 and 04 of 00..04: three sheets, each its own job named by its file.
        for (const char *n : {"01", "02", "04"})
            EXPECT_TEST_QUEUE_JOBS(stem + n + ".HYT", 1);
    }
};

QTEST_MAIN(TestContPrintMain)
#include "tst_contprintmain.moc"
