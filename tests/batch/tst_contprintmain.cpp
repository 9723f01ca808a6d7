// The continuous print from the main window: its command, the boxes the run fills, the document
// state afterwards, and the sheets reaching the CUPS test queue.
#include "batchfixtures.h"
#include "contprint.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "hytest.h"
#include "printerlayer.h"
#include "queuejobs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

class TestContPrintMain : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    struct Program
    {
        Session session;
        ScriptedDialogs dialogs;
        PrinterLayer printer;
        std::unique_ptr<Hytest> main;
        Program()
        {
            ResetTestRecordAtStartUp(session.test, 0);
            session.OwnerLine = DefaultOwnerLine;
            main = std::make_unique<Hytest>(session, dialogs);
            main->startUp();
            ConnectContinuousPrint(session, dialogs, printer, *main);
        }
        QLineEdit *box(const QString &name) const { return main->findChild<QLineEdit *>(name); }
        ContPrint *contPrint() const { return main->findChild<ContPrint *>(); }
    };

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

    void runShowsTheLastPrintedTest()
    {
        Program p;
        QTemporaryDir out;
        p.printer.setOutputPdf(out.filePath("sheet.pdf"));
        p.session.document.DocumentPath = "/before/OPEN.HYT";
        ContPrint *w = openAndFill(p, "05");
        QVERIFY(w);
        QTest::mouseClick(w->findChild<QPushButton *>("CmdCnPr"), Qt::LeftButton);

        QVERIFY(QFileInfo::exists(out.filePath("sheet.pdf")));
        QCOMPARE(p.box("bvno")->text(), QString("No.4"));
        QCOMPARE(p.box("dept(0)")->text(), QString("3.00"));
        QCOMPARE(p.box("prewl(1)")->text(), QString("1.35"));
        QCOMPARE(p.box("t1(2)")->text(), QString("10.0"));
        QCOMPARE(p.box("q1(2)")->text(), QString("7.00"));
        QCOMPARE(p.box("q1(3)")->text(), QString());
        QCOMPARE(p.box("t2(0)")->text(), QString("0.0"));
        QCOMPARE(p.box("wl2(0)")->text(), QString("1.350"));
        QCOMPARE(p.box("t2(6)")->text(), QString("8.0"));
        QCOMPARE(p.box("wl2(6)")->text(), QString("1.700"));
        QCOMPARE(p.box("wl2(7)")->text(), QString());
        QCOMPARE(p.session.test.RecRowCount, 6);
        QCOMPARE(p.session.document.Modified, int16_t(1));
        QCOMPARE(p.session.document.CurrentFilePath, dir.path() + "/S-05.HYT");
        QVERIFY(p.session.document.DocumentPath.isEmpty());
        QCOMPARE(w->findChild<QLabel *>("Label6")->text(), QString(" 印刷待機中"));

        // A save now asks for a name, proposing the last path tried, instead of writing over the
        // document open before.
        p.dialogs.cancel();
        p.main->command("mnuSave")->trigger();
        QCOMPARE(p.dialogs.asked.size(), size_t(1));
        QCOMPARE(p.dialogs.asked[0].kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(p.dialogs.asked[0].text, dir.path() + "/S-05.HYT");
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
