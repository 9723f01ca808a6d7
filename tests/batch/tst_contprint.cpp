// SPDX-License-Identifier: GPL-3.0-or-later
// The continuous print window driven by keys and clicks.
#include "batch/contprint.h"
#include "core/testfile.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"
#include "ui/common/dialogs.h"
#include "ui/common/windowkeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QLineEdit *edit(QWidget *w, const QString &name)
{
    return TestSupport::Control<QLineEdit>(w, name);
}

} // namespace

class TestContPrint : public QObject
{
    Q_OBJECT

    Session session;
    ScriptedDialogs dialogs;
    QStringList statusAtPrint;
    EntryForm form{session.test, session.document};

    // The sheets of a run, each with the status line at its print.
    struct CountingPrinter : SheetPrinter
    {
        std::function<void()> printed;
        void lockA4() override {}
        void printSheet() override { printed(); }
    } printer;

    QPointer<ContPrint> open()
    {
        printer.printed = [this] { statusAtPrint << window->findChild<QLabel *>("Label6")->text(); };
        OpenWindow(window, [this] { return new ContPrint(session, form, dialogs, printer); });
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
        return window;
    }
    QPointer<ContPrint> window;

private slots:
    void cleanup()
    {
        if (window) {
            dialogs.press(QMessageBox::Ok);
            window->close();
        }
        dialogs.asked.clear();
        dialogs.answers.clear();
        statusAtPrint.clear();
    }

    void opensWithDefaults()
    {
        open();
        QCOMPARE(window->windowTitle(), QString("連続印刷"));
        for (int s = 0; s < 5; ++s) {
            QCOMPARE(edit(window, QString("Text1(%1)").arg(s))->text(), QString());
            QCOMPARE(edit(window, QString("Text2(%1)").arg(s))->text(), QString());
            QCOMPARE(edit(window, QString("Text3(%1)").arg(s))->text(), QString("00"));
            QCOMPARE(edit(window, QString("Text4(%1)").arg(s))->text(), QString("99"));
            QCOMPARE(window->findChild<QLabel *>(QString("Label4(%1)").arg(s))->text(), QString());
            QCOMPARE(window->findChild<QLabel *>(QString("Label1(%1)").arg(s))->text(), QString("～"));
            QCOMPARE(window->findChild<QLabel *>(QString("Label5(%1)").arg(s))->text(), QString(".HYT"));
        }
        QCOMPARE(window->findChild<QLabel *>("Label6")->text(), QString(" 印刷待機中"));
        QCOMPARE(QApplication::focusWidget(), edit(window, "Text1(0)"));
        QCOMPARE(window->findChild<QPushButton *>("CmdSlct")->text(), QString("参照(&R)"));
        QCOMPARE(window->findChild<QPushButton *>("CmdCnPr")->text(), QString("印刷(&P)"));
        QCOMPARE(window->findChild<QPushButton *>("CmdCancel")->text(), QString("キャンセル(&C)"));
        QCOMPARE(TestSupport::AccessKeyClashes(window), QStringList());
    }

    void enterWalksTheSeries()
    {
        open();
        auto *browse = window->findChild<QPushButton *>("CmdSlct");
        QStringList visited;
        for (int i = 0; i < 21; ++i) {
            QWidget *f = QApplication::focusWidget();
            visited << f->objectName();
            QCOMPARE(browse->isEnabled(), f->objectName().startsWith("Text1"));
            QTest::keyClick(f, Qt::Key_Return);
        }
        QCOMPARE(visited.mid(0, 5),
                 QStringList({"Text1(0)", "Text2(0)", "Text3(0)", "Text4(0)", "Text1(1)"}));
        QCOMPARE(visited.mid(16, 5),
                 QStringList({"Text1(4)", "Text2(4)", "Text3(4)", "Text4(4)", "Text1(0)"}));
    }

    void enteringSelectsAsEachBoxWants()
    {
        open();
        QLineEdit *folder = edit(window, "Text1(0)");
        QTest::keyClicks(folder, "/data");
        QTest::keyClick(folder, Qt::Key_Return);
        QLineEdit *stem = edit(window, "Text2(0)");
        QTest::keyClicks(stem, "BH1-");
        QTest::keyClick(stem, Qt::Key_Return);
        // The number boxes select their whole text too: what is typed replaces it.
        QLineEdit *first = edit(window, "Text3(0)");
        QCOMPARE(first->selectedText(), QString("00"));
        QTest::keyClicks(first, "7");
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(first->text(), QString("07")); // reformatted when left
        QLineEdit *last = edit(window, "Text4(0)");
        QCOMPARE(last->selectedText(), QString("99"));
        QTest::keyClicks(last, "05");
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(last->text(), QString("05"));
        // Back to the series' boxes, by key and by mouse: each selects its whole text.
        folder->setFocus(Qt::TabFocusReason);
        QCOMPARE(folder->selectedText(), QString("/data"));
        stem->setFocus(Qt::TabFocusReason);
        QCOMPARE(stem->selectedText(), QString("BH1-"));
        last->setText("123");
        QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(4, last->height() / 2));
        QTRY_COMPARE(last->selectedText(), QString("123"));
        QTest::keyClicks(last, "12");
        edit(window, "Text1(1)")->setFocus(Qt::TabFocusReason);
        QCOMPARE(last->text(), QString("12"));
        // Full-width digits from the input method are read as the number typed.
        edit(window, "Text3(1)")->setFocus(Qt::TabFocusReason);
        TestSupport::TypeText(QApplication::focusWidget(), "３");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TestSupport::TypeText(QApplication::focusWidget(), "１５");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(window, "Text1(2)"));
        QCOMPARE(edit(window, "Text3(1)")->text(), QString("03"));
        QCOMPARE(edit(window, "Text4(1)")->text(), QString("15"));
        QLineEdit *other = edit(window, "Text3(1)");
        other->setText("abc");
        other->setFocus(Qt::TabFocusReason);
        edit(window, "Text1(1)")->setFocus(Qt::TabFocusReason);
        QCOMPARE(other->text(), QString("abc"));
    }

    void browseFillsTheSeriesLastFocused()
    {
        open();
        edit(window, "Text1(2)")->setFocus(Qt::TabFocusReason);
        dialogs.choose("/data/site A/BH7-12.HYT");
        QTest::mouseClick(window->findChild<QPushButton *>("CmdSlct"), Qt::LeftButton);
        QCOMPARE(edit(window, "Text1(2)")->text(), QString("/data/site A/"));
        QCOMPARE(edit(window, "Text2(2)")->text(), QString("BH7-"));
        QCOMPARE(QApplication::focusWidget(), edit(window, "Text3(2)"));
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].filters,
                 QStringList({"揚水試験ファイル (*.HYT)", "すべてのファイル (*.*)"}));
        // Cancelled, or a name too short: nothing changes.
        edit(window, "Text1(2)")->setFocus(Qt::TabFocusReason);
        for (const QString &c : {QString(), QString("/x/1.HYT")}) {
            if (c.isEmpty())
                dialogs.cancel();
            else
                dialogs.choose(c);
            window->browse();
            QCOMPARE(edit(window, "Text1(2)")->text(), QString("/data/site A/"));
            QCOMPARE(edit(window, "Text2(2)")->text(), QString("BH7-"));
        }
    }

    void closingAsksFirst()
    {
        open();
        dialogs.press(QMessageBox::Cancel);
        QTest::mouseClick(window->findChild<QPushButton *>("CmdCancel"), Qt::LeftButton);
        QCOMPARE(dialogs.asked.size(), size_t(1));
        const ScriptedDialogs::Asked &q = dialogs.asked[0];
        QCOMPARE(q.kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(q.caption, QString("連続印刷の終了"));
        QCOMPARE(q.text, QString("連続印刷を終了します"));
        QCOMPARE(q.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(window && window->isVisible());
        dialogs.press(QMessageBox::Ok);
        window->close(); // the close box asks the same
        QCOMPARE(dialogs.asked.size(), size_t(2));
        QTRY_VERIFY(!window); // deleted on close: the next opening starts from the defaults
    }

    void runPrintsFromTheWindow()
    {
        QTemporaryDir dir;
        TestRecord r;
        ResetTestRecordAtStartUp(r, 0);
        r.BoreholeNo = "B-2";
        r.RateRowCount = 1;
        r.RateTime[1] = 10;
        r.RateVolume[1] = 20;
        r.RecRowCount = 1;
        r.RecTime[1] = 1;
        r.RecLevel[1] = 2;
        QVERIFY(WriteTestFile(dir.filePath("BH1-01.HYT"), r));
        QVERIFY(WriteTestFile(dir.filePath("BH1-02.HYT"), r));
        session.document = DocumentState{};
        session.document.DocumentPath = "/before/OPEN.HYT";
        open();
        QTest::keyClicks(edit(window, "Text1(1)"), dir.path());
        QTest::keyClicks(edit(window, "Text2(1)"), "BH1-");
        edit(window, "Text4(1)")->setText("03");
        QTest::mouseClick(window->findChild<QPushButton *>("CmdCnPr"), Qt::LeftButton);
        QCOMPARE(statusAtPrint, QStringList({"BH1-01.HYT の印刷中", "BH1-02.HYT の印刷中"}));
        QCOMPARE(window->findChild<QLabel *>("Label6")->text(), QString(" 印刷待機中"));
        QCOMPARE(edit(window, "Text1(1)")->text(), dir.path() + "/");
        QCOMPARE(form.text(QStringLiteral("bvno")), QString("B-2"));
        QCOMPARE(session.document.CurrentFilePath, dir.path() + "/BH1-03.HYT");
        QCOMPARE(session.document.Modified, int16_t(1));
        QVERIFY(session.document.DocumentPath.isEmpty());
        QVERIFY(window->isVisible()); // the run ends without a message; the window stays
    }
};

QTEST_MAIN(TestContPrint)
#include "tst_contprint.moc"
