// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a person would: real key presses and clicks, dialogs answered in advance.
#include "core/testfile.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"
#include "ui/common/dialogs.h"
#include "ui/common/inputmethod.h"
#include "ui/main/hytest.h"
#include "ui/main/navigation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

namespace {

using TestSupport::FileBytes;

const QString DataDir = QStringLiteral(HYTRACE_TEST_DATA_DIR);

} // namespace

class TestHytest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<EntryForm> form;
    std::unique_ptr<Hytest> window;
    QTemporaryDir dir;

    template <typename T> T *control(const QString &name) const
    {
        return TestSupport::Control<T>(window.get(), name);
    }
    QLineEdit *box(const QString &name) const { return control<QLineEdit>(name); }
    QPlainTextEdit *notes() const { return control<QPlainTextEdit>(QStringLiteral("TxtKiji")); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    void focus(const QString &name)
    {
        QWidget *w = window->findChild<QWidget *>(name);
        w->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), name);
    }
    // Gives the box the focus and types the text over its selected contents.
    void type(const QString &name, const QString &text)
    {
        focus(name);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Text committed by the input method, as Japanese is typed.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    void leave() { focus(QStringLiteral("TxtKenmei")); }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    QString copyOfData(const QString &name, const QString &as)
    {
        const QString path = dir.filePath(as);
        QFile::remove(path);
        QFile::copy(DataDir + QLatin1Char('/') + name, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void open(const QString &path)
    {
        if (modified()) dialogs->press(QMessageBox::No);
        dialogs->choose(path);
        window->openTest();
        QCOMPARE(session->document.DocumentPath, path);
    }
    int16_t modified() const { return session->document.Modified; }
    QStringList windowState() const
    {
        return QStringList{window->windowTitle()} + TestSupport::WidgetStates(window->centralWidget());
    }
    const ScriptedDialogs::Asked &lastAsked() const { return dialogs->asked.back(); }

private slots:
    void init()
    {
        session = std::make_unique<Session>();
        dialogs = std::make_unique<ScriptedDialogs>();
        ResetTestRecordAtStartUp(session->test, 0);
        session->OwnerLine = DefaultOwnerLine;
        form = std::make_unique<EntryForm>(session->test, session->document);
        window = std::make_unique<Hytest>(*session, *form, *dialogs);
        window->startUp();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup()
    {
        QCOMPARE(dialogs->unanswered, 0);
        window.reset();
    }

    void startsAsTheFormDefines()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        QCOMPARE(box(QStringLiteral("t2(0)"))->text(), QStringLiteral("0.00"));
        QCOMPARE(box(QStringLiteral("TxtKinji"))->text(), QStringLiteral("4"));
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), QString());
        QCOMPARE(notes()->toPlainText(), QStringLiteral("特記事項"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(0)"))->text(), QStringLiteral("0 ～"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(7)"))->text(), QStringLiteral("　～"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label14(29)"))->text(), QStringLiteral("30"));
        QCOMPARE(control<QLabel>(QStringLiteral("LblOwner"))->text(), DefaultOwnerLine);
        QVERIFY(!control<QPushButton>(QStringLiteral("CmdRowIns"))->isEnabled());
        QVERIFY(!control<QPushButton>(QStringLiteral("CmdRowDel"))->isEnabled());
        QVERIFY(control<QCheckBox>(QStringLiteral("ChkdSadjust"))->isChecked());
        QCOMPARE(modified(), int16_t(0));
    }

    void menusAndToolbar()
    {
        const QStringList file{QStringLiteral("新規作成(&N)"),
                               QString(),
                               QStringLiteral("開く(&O)"),
                               QStringLiteral("名前を付けて保存(&A)"),
                               QStringLiteral("上書保存(&S)"),
                               QString(),
                               QStringLiteral("ロガーデータ取込(&L)…"),
                               QString(),
                               QStringLiteral("終了(&Q)")};
        QStringList shown;
        for (QAction *a : control<QMenu>(QStringLiteral("mnuFile"))->actions())
            shown << (a->isSeparator() ? QString() : a->text());
        QCOMPARE(shown, file);
        for (const char *name : {"mnuNew", "mnuOpen", "mnuSaveAs", "mnuSave", "mnuEnd", "mnuDSheet",
                                 "mnuDList", "mnuContPr", "mnuPrSet", "mnuOpSet", "mnuReadme", "mnuAbout"})
            QVERIFY2(window->command(QLatin1String(name)), name);
        auto *toolbar = control<QToolBar>(QStringLiteral("Toolbar1"));
        QStringList keys, tips;
        for (QAction *a : toolbar->actions())
            if (!a->isSeparator()) {
                keys << a->objectName();
                tips << a->toolTip();
                QVERIFY(!a->icon().isNull());
            }
        QCOMPARE(keys, (QStringList{QStringLiteral("新規作成"), QStringLiteral("開く"),
                                    QStringLiteral("保存"), QStringLiteral("上書保存"),
                                    QStringLiteral("データシート"), QStringLiteral("一覧表"),
                                    QStringLiteral("連続印刷"), QStringLiteral("プリンタ設定")}));
        QCOMPARE(tips.at(2), QStringLiteral("[ファイル]-[保存]"));
        // The button keyed "保存" runs save as.
        QSignalSpy saveAs(window->command(QStringLiteral("mnuSaveAs")), &QAction::triggered);
        dialogs->cancel();
        toolbar->actions().at(2)->trigger();
        QCOMPARE(saveAs.count(), 1);
    }

    // Right-clicking the toolbar or the menu bar offers no menu (Qt's own would list the toolbar by
    // its name and let it be hidden).
    void noMenuOverTheBars()
    {
        for (QWidget *bar : {static_cast<QWidget *>(control<QToolBar>(QStringLiteral("Toolbar1"))),
                             static_cast<QWidget *>(window->menuBar())}) {
            QWidget *shown = nullptr;
            QTimer::singleShot(0, window.get(), [&shown] {
                shown = QApplication::activePopupWidget();
                if (shown) shown->close();
            });
            const QPoint at(bar->width() - 4, bar->height() / 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
            QApplication::sendEvent(bar, &event);
            QCoreApplication::processEvents();
            QVERIFY2(!shown, qPrintable(bar->objectName()));
        }
    }

    void enterMoves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QStringList rows{"TxtKenmei bvno",    "bvno dept(0)",    "dept(0) dept(1)", "dept(1) prewl(0)",
                               "prewl(0) prewl(1)", "prewl(1) t1(1)",  "t1(3) q1(3)",     "q1(8) t2(1)",
                               "t2(0) wl2(0)",      "t2(17) wl2(17)",  "wl2(0) t2(1)",    "wl2(28) t2(29)",
                               "wl2(29) TxtKiji",   "TxtKinji dept(0)"};
        for (const QString &row : rows) {
            const QStringList p = row.split(QLatin1Char(' '));
            QTest::newRow(qPrintable(row)) << p[0] << p[1];
        }
    }
    void enterMoves()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        focus(from);
        press(Qt::Key_Return);
        QCOMPARE(focused(), to);
    }

    void arrowMoves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("to"); // the box itself: the key does not move
        const auto row = [](const char *from, Qt::Key key, bool shift, const char *to) {
            QTest::addRow("%s %s%s", from, shift ? "Shift+" : "",
                          key == Qt::Key_Up     ? "Up"
                          : key == Qt::Key_Down ? "Down"
                          : key == Qt::Key_Left ? "Left"
                                                : "Right")
                << QString::fromLatin1(from) << int(key) << shift << QString::fromLatin1(to);
        };
        row("TxtKenmei", Qt::Key_Up, false, "wl2(29)");
        row("TxtKenmei", Qt::Key_Down, true, "bvno");
        row("bvno", Qt::Key_Up, false, "TxtKenmei");
        row("bvno", Qt::Key_Right, true, "bvno");
        row("dept(0)", Qt::Key_Right, true, "dept(1)");
        row("dept(0)", Qt::Key_Right, false, "dept(0)");
        row("dept(1)", Qt::Key_Left, true, "dept(0)");
        row("prewl(1)", Qt::Key_Down, false, "t1(1)");
        row("t1(1)", Qt::Key_Up, false, "prewl(1)");
        row("t1(8)", Qt::Key_Down, false, "q1(1)");
        row("t1(4)", Qt::Key_Left, true, "q1(4)");
        row("q1(1)", Qt::Key_Up, false, "t1(8)");
        row("q1(8)", Qt::Key_Down, false, "t2(0)");
        row("q1(5)", Qt::Key_Right, true, "t1(5)");
        row("t2(0)", Qt::Key_Up, false, "q1(8)");
        row("t2(29)", Qt::Key_Down, false, "wl2(0)");
        row("t2(0)", Qt::Key_Left, true, "wl2(20)");
        row("t2(12)", Qt::Key_Left, true, "wl2(2)");
        row("t2(7)", Qt::Key_Right, true, "wl2(7)");
        row("wl2(25)", Qt::Key_Right, true, "t2(5)");
        row("wl2(3)", Qt::Key_Right, true, "t2(13)");
        row("wl2(3)", Qt::Key_Left, true, "t2(3)");
        row("wl2(0)", Qt::Key_Up, true, "t2(29)");
        row("wl2(29)", Qt::Key_Down, false, "bvno");
        row("TxtKinji", Qt::Key_Down, false, "TxtKinji");
    }
    void arrowMoves()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, to);
        focus(from);
        press(Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(focused(), to);
    }

    void everyMoveReachesABox()
    {
        const QList<QLineEdit *> boxes = window->findChildren<QLineEdit *>(
            QRegularExpression(QStringLiteral("^(Txt|bvno|dept|prewl|t1|q1|t2|wl2)")));
        QCOMPARE(boxes.size(), 3 + 2 + 2 + 16 + 60);
        for (QLineEdit *b : boxes) {
            QVERIFY2(!MoveTarget(b->objectName(), MoveKey::Enter).isEmpty(), qPrintable(b->objectName()));
            for (MoveKey key :
                 {MoveKey::Enter, MoveKey::Down, MoveKey::Up, MoveKey::ShiftRight, MoveKey::ShiftLeft}) {
                const QString to = MoveTarget(b->objectName(), key);
                QVERIFY2(to.isEmpty() || window->findChild<QWidget *>(to),
                         qPrintable(b->objectName() + u' ' + to));
            }
        }
    }

    void masks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("depth rounds") << "dept(0)"
                                      << "2.345"
                                      << "2.35";
        QTest::newRow("level") << "prewl(0)"
                               << "3"
                               << "3.00";
        QTest::newRow("rate time") << "t1(2)"
                                   << "7.45"
                                   << "7.5";
        QTest::newRow("volume") << "q1(1)"
                                << "12"
                                << "12.000";
        QTest::newRow("negative half") << "wl2(3)"
                                       << "-1.2345"
                                       << "-1.235";
        QTest::newRow("time with blanks") << "t2(4)"
                                          << " 1 .5"
                                          << "1.50";
        QTest::newRow("not a number") << "t2(5)"
                                      << "abc"
                                      << "abc";
        QTest::newRow("number then text") << "wl2(5)"
                                          << "2.5m"
                                          << "2.500";
        QTest::newRow("no mask") << "TxtKinji"
                                 << "4.6"
                                 << "4.6";
    }
    void masks()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        type(name, typed);
        QCOMPARE(box(name)->text(), typed);
        leave();
        QCOMPARE(box(name)->text(), shown);
        QCOMPARE(modified(), int16_t(1));
    }

    void leavingRoundsTheRecord()
    {
        type(QStringLiteral("dept(0)"), QStringLiteral("2.345"));
        QCOMPARE(session->test.DepthTop, 2.345f);
        leave();
        QCOMPARE(session->test.DepthTop, 2.35f);
    }

    void startLabels()
    {
        type(QStringLiteral("t1(2)"), QStringLiteral("7.5"));
        leave();
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(2)"))->text(), QStringLiteral("8 ～"));
        type(QStringLiteral("t1(2)"), QString());
        press(Qt::Key_Delete);
        leave();
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(2)"))->text(), QStringLiteral(" ～"));
    }

    // Leaving an empty volume box empties its row, the start label of the next row with it.
    void emptyVolumeEmptiesTime()
    {
        type(QStringLiteral("t1(3)"), QStringLiteral("20"));
        focus(QStringLiteral("q1(3)"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(3)"))->text(), QStringLiteral("20 ～"));
        leave();
        QCOMPARE(box(QStringLiteral("t1(3)"))->text(), QString());
        QCOMPARE(session->test.RateTime[3], 0.0f);
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(3)"))->text(), QStringLiteral(" ～"));
    }

    void enterProposesNextRateTime()
    {
        type(QStringLiteral("t1(1)"), QStringLiteral("5"));
        press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
        press(Qt::Key_Return); // q1(1): t1(2) gets 5 + 5
        QCOMPARE(focused(), QStringLiteral("t1(2)"));
        QCOMPARE(box(QStringLiteral("t1(2)"))->text(), QStringLiteral(" 10"));
        QCOMPARE(box(QStringLiteral("t1(2)"))->selectedText(), QStringLiteral(" 10"));
        press(Qt::Key_Return);
        QCOMPARE(box(QStringLiteral("t1(2)"))->text(), QStringLiteral("10.0"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("18"));
        press(Qt::Key_Return); // q1(2): t1(3) gets 10 + 5
        QCOMPARE(box(QStringLiteral("t1(3)"))->text(), QStringLiteral(" 15"));
        press(Qt::Key_Return);
        QCOMPARE(box(QStringLiteral("t1(3)"))->text(), QStringLiteral("15.0"));
        // A filled next time is left alone.
        type(QStringLiteral("t1(2)"), QStringLiteral("12"));
        focus(QStringLiteral("q1(1)"));
        press(Qt::Key_Return);
        QCOMPARE(box(QStringLiteral("t1(2)"))->text(), QStringLiteral("12.0"));
        // q1(8) proposes nothing and goes on to the first reading.
        focus(QStringLiteral("q1(8)"));
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("t2(1)"));
    }

    void stableLevelFollowsAtEveryKeystroke()
    {
        focus(QStringLiteral("prewl(1)"));
        press(Qt::Key_1);
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), QStringLiteral("1.000"));
        press(Qt::Key_Period);
        press(Qt::Key_5);
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), QStringLiteral("1.500"));
        QCOMPARE(session->test.RecLevel[0], 1.5f);
        QCOMPARE(session->test.StableLevel, 1.5f);
    }

    void focusSelectsAll()
    {
        box(QStringLiteral("bvno"))->setText(QStringLiteral("B-12"));
        focus(QStringLiteral("bvno"));
        QCOMPARE(box(QStringLiteral("bvno"))->selectedText(), QStringLiteral("B-12"));
        QTest::keyClicks(box(QStringLiteral("bvno")), QStringLiteral("C-3"));
        QCOMPARE(session->test.BoreholeNo, QStringLiteral("C-3"));
    }

    void notesFocus()
    {
        QVERIFY(!InputMethodOn(notes()));
        focus(QStringLiteral("t2(3)"));
        QVERIFY(control<QPushButton>(QStringLiteral("CmdRowIns"))->isEnabled());
        focus(QStringLiteral("TxtKiji"));
        QCOMPARE(notes()->textCursor().position(), 0);
        QVERIFY(!notes()->textCursor().hasSelection());
        QVERIFY(InputMethodOn(notes()));
        QVERIFY(notes()->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(modified(), int16_t(1)); // merely entering the notes makes the test modified
        QVERIFY(!control<QPushButton>(QStringLiteral("CmdRowIns"))->isEnabled());
        // Enter makes a new line; the record holds CR LF.
        press(Qt::Key_End);
        press(Qt::Key_Return);
        commit(QStringLiteral("2行目"));
        QCOMPARE(session->test.Notes, QStringLiteral("特記事項\r\n2行目"));
        leave();
        QVERIFY(!InputMethodOn(notes()));
        // Japanese committed by an input method reaches the notes.
        focus(QStringLiteral("TxtKiji"));
        commit(QStringLiteral("砂礫"));
        QVERIFY(session->test.Notes.startsWith(QStringLiteral("砂礫特記事項")));
    }

    void menuBarRoundTripIsNoEntering()
    {
        focus(QStringLiteral("TxtKiji"));
        session->document.Modified = 0;
        for (Qt::FocusReason reason :
             {Qt::MenuBarFocusReason, Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason), in(QEvent::FocusIn, reason);
            QApplication::sendEvent(notes(), &out);
            QApplication::sendEvent(notes(), &in);
        }
        QCOMPARE(modified(), int16_t(0));
        QVERIFY(InputMethodOn(notes()));
        // The focus moved to another box while the window was away enters that box when it comes back.
        focus(QStringLiteral("t2(4)"));
        QVERIFY(control<QPushButton>(QStringLiteral("CmdRowIns"))->isEnabled());
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box(QStringLiteral("bvno")), &in);
        QVERIFY(!control<QPushButton>(QStringLiteral("CmdRowIns"))->isEnabled());
    }

    void doubleQuotesBecomeFullWidth()
    {
        type(QStringLiteral("TxtKenmei"), QStringLiteral("a\"b"));
        QCOMPARE(box(QStringLiteral("TxtKenmei"))->text(), QStringLiteral("a”b"));
        QCOMPARE(session->test.SurveyName, QStringLiteral("a”b"));
        QTest::keyClicks(box(QStringLiteral("TxtKenmei")), QStringLiteral("c"));
        QCOMPARE(session->test.SurveyName, QStringLiteral("a”bc")); // the caret stayed after the quote
        box(QStringLiteral("bvno"))->setText(QStringLiteral("\"1\""));
        QCOMPARE(session->test.BoreholeNo, QStringLiteral("”1”"));
        focus(QStringLiteral("TxtKiji"));
        QTest::keyClicks(notes(), QStringLiteral("\"x"));
        QCOMPARE(session->test.Notes, QStringLiteral("”x特記事項"));
    }

    void ignoreMarks()
    {
        auto *mark = control<QCheckBox>(QStringLiteral("ChkNoUse(4)"));
        type(QStringLiteral("t2(4)"), QStringLiteral("3"));
        leave();
        session->document.Modified = 0;
        QTest::mouseClick(mark, Qt::LeftButton);
        QVERIFY(!mark->isChecked());
        QCOMPARE(session->test.RecIgnore[4], int16_t(0));
        QCOMPARE(modified(), int16_t(0));
        type(QStringLiteral("wl2(4)"), QStringLiteral("2.5"));
        QTest::mouseClick(mark, Qt::LeftButton);
        QVERIFY(mark->isChecked());
        QCOMPARE(session->test.RecIgnore[4], int16_t(1));
        // Emptying the boxes keeps the mark.
        type(QStringLiteral("wl2(4)"), QString());
        press(Qt::Key_Delete);
        QVERIFY(mark->isChecked());
        QCOMPARE(session->test.RecIgnore[4], int16_t(1));
    }

    void analysisImpossible()
    {
        auto *check1 = control<QCheckBox>(QStringLiteral("Check1"));
        type(QStringLiteral("TxtKinji"), QStringLiteral("6"));
        check1->click();
        QCOMPARE(session->test.FitPoints, 999.0f);
        QVERIFY(!box(QStringLiteral("TxtKinji"))->isEnabled());
        QVERIFY(!control<QLabel>(QStringLiteral("Label10"))->isEnabled());
        check1->click();
        QCOMPARE(session->test.FitPoints, 6.0f);
        QVERIFY(box(QStringLiteral("TxtKinji"))->isEnabled());
        // A test opened with 999 shows it; clearing the mark gives 4.
        TestRecord r = session->test;
        r.FitPoints = 999;
        QString error;
        const QString path = dir.filePath(QStringLiteral("impossible.HYT"));
        QVERIFY(WriteTestFile(path, r, &error));
        open(path);
        QCOMPARE(box(QStringLiteral("TxtKinji"))->text(), QStringLiteral("999"));
        QVERIFY(check1->isChecked());
        QVERIFY(!box(QStringLiteral("TxtKinji"))->isEnabled());
        check1->click();
        QCOMPARE(box(QStringLiteral("TxtKinji"))->text(), QStringLiteral("4"));
        QCOMPARE(session->test.FitPoints, 4.0f);
        QCOMPARE(modified(), int16_t(1));
    }

    void methodAndKind()
    {
        QTest::mouseClick(control<QRadioButton>(QStringLiteral("OptSiki(1)")), Qt::LeftButton);
        QCOMPARE(session->test.Method, int16_t(1));
        QCOMPARE(session->test.DefaultMethod, int16_t(1));
        QTest::mouseClick(control<QRadioButton>(QStringLiteral("Option2")), Qt::LeftButton);
        QCOMPARE(session->test.TestKind, int16_t(1));
        session->document.Modified = 0;
        control<QCheckBox>(QStringLiteral("ChkdSadjust"))->click();
        QCOMPARE(session->settings.KeepDeltaSInGraph, int16_t(0));
        QCOMPARE(modified(), int16_t(0));
    }

    void defaultTimes()
    {
        type(QStringLiteral("wl2(2)"), QStringLiteral("1.5"));
        control<QPushButton>(QStringLiteral("CmdDefTm"))->click();
        QCOMPARE(box(QStringLiteral("t2(1)"))->text(), QStringLiteral("0.50"));
        QCOMPARE(box(QStringLiteral("t2(25)"))->text(), QStringLiteral("80.00"));
        QCOMPARE(box(QStringLiteral("t2(26)"))->text(), QString());
        QCOMPARE(box(QStringLiteral("wl2(2)"))->text(), QStringLiteral("1.500"));
        QCOMPARE(focused(), QStringLiteral("wl2(1)"));
        QCOMPARE(session->test.RecTime[9], 8.0f);
    }

    void rowButtons()
    {
        for (int i = 3; i <= 6; ++i) {
            box(ControlName("t2", i))->setText(QString::number(i));
            box(ControlName("wl2", i))->setText(QString::number(i * 10));
        }
        box(QStringLiteral("t2(29)"))->setText(QStringLiteral("99"));
        // The marks (the readings of rows 4 and 6 left out) belong to their readings.
        const auto mark = [this](int row) { return control<QCheckBox>(ControlName("ChkNoUse", row)); };
        const auto marked = [this, &mark](std::initializer_list<int> rows) {
            for (int i = 1; i < WindowRecoveryRows; ++i) {
                const bool expected = std::find(rows.begin(), rows.end(), i) != rows.end();
                if (mark(i)->isChecked() != expected || session->test.isIgnored(size_t(i)) != expected)
                    return false;
            }
            return true;
        };
        for (int row : {4, 6})
            QTest::mouseClick(mark(row), Qt::LeftButton, {}, QPoint(6, mark(row)->height() / 2));
        QVERIFY(marked({4, 6}));

        focus(QStringLiteral("wl2(4)"));
        QCOMPARE(window->currentRecoveryRow(), 4);
        auto *del = control<QPushButton>(QStringLiteral("CmdRowDel"));
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(box(QStringLiteral("t2(4)"))->text(), QStringLiteral("5"));
        QCOMPARE(box(QStringLiteral("wl2(4)"))->text(), QStringLiteral("50"));
        QCOMPARE(box(QStringLiteral("t2(28)"))->text(), QStringLiteral("99"));
        QCOMPARE(box(QStringLiteral("t2(29)"))->text(), QString());
        QVERIFY(marked({5})); // the deleted reading's mark went with it; reading 6 is row 5 now
        QCOMPARE(session->test.RecTime[4], 5.0f);
        QCOMPARE(focused(), QStringLiteral("t2(4)"));

        focus(QStringLiteral("t2(3)"));
        auto *insert = control<QPushButton>(QStringLiteral("CmdRowIns"));
        QTest::mouseClick(insert, Qt::LeftButton);
        QCOMPARE(box(QStringLiteral("t2(3)"))->text(), QString());
        QCOMPARE(box(QStringLiteral("t2(4)"))->text(), QStringLiteral("3.00"));
        QCOMPARE(box(QStringLiteral("t2(29)"))->text(), QStringLiteral("99"));
        QVERIFY(marked({6}));
        QCOMPARE(focused(), QStringLiteral("t2(3)"));

        // Row 30 holds a time now: another insert would push it out, so it refuses and says why.
        const QStringList before = windowState();
        dialogs->press(QMessageBox::Ok);
        QTest::mouseClick(insert, Qt::LeftButton);
        QCOMPARE(lastAsked().text, LastRecoveryRowFullText);
        QCOMPARE(windowState(), before);
        QVERIFY(marked({6}));
        QCOMPARE(focused(), QStringLiteral("t2(3)"));

        focus(QStringLiteral("dept(0)"));
        QVERIFY(!del->isEnabled());
        focus(QStringLiteral("t2(1)"));
        focus(QStringLiteral("ChkNoUse(1)")); // a check box leaves the buttons as they are
        QVERIFY(del->isEnabled());
    }

    void windowFillAndCounts()
    {
        for (int i = 1; i <= 3; ++i)
            box(ControlName("q1", i))->setText(QStringLiteral("1"));
        box(QStringLiteral("q1(5)"))->setText(QStringLiteral("1"));
        box(QStringLiteral("wl2(1)"))->setText(QStringLiteral("1"));
        box(QStringLiteral("wl2(2)"))->setText(QStringLiteral("1"));
        const WindowFill fill = window->windowFill();
        QVERIFY(fill.rateVolumeFilled[5] && !fill.rateVolumeFilled[4]);
        window->deriveFromWindow();
        QCOMPARE(session->test.RateRowCount, 3);
        QCOMPARE(session->test.RecRowCount, 2);
    }

    // What the save prompt asks, and what each answer does before "new" goes on.
    void promptFlows_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("dialogSaves");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("written"); // the file that holds the edit afterwards
        QTest::newRow("yes to the document") << true << int(QMessageBox::Yes) << false << true << "doc.HYT";
        QTest::newRow("yes, dialog saves") << false << int(QMessageBox::Yes) << true << true << "new.HYT";
        QTest::newRow("yes, dialog cancelled") << false << int(QMessageBox::Yes) << false << true << "";
        QTest::newRow("no") << true << int(QMessageBox::No) << false << true << "";
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << false << "";
    }
    void promptFlows()
    {
        QFETCH(bool, opened);
        QFETCH(int, answer);
        QFETCH(bool, dialogSaves);
        QFETCH(bool, cleared);
        QFETCH(QString, written);
        const QString doc = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("doc.HYT"));
        QFile::remove(dir.filePath(QStringLiteral("new.HYT")));
        if (opened) open(doc);
        type(QStringLiteral("t2(6)"), QStringLiteral("10"));
        type(QStringLiteral("wl2(6)"), QStringLiteral("2.55"));
        dialogs->press(QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::Yes && !opened) {
            if (dialogSaves)
                dialogs->choose(dir.filePath(QStringLiteral("new.HYT")));
            else
                dialogs->cancel();
        }
        window->newTest();

        const ScriptedDialogs::Asked &prompt = dialogs->asked.at(opened ? 1 : 0);
        QCOMPARE(prompt.kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(prompt.caption, QStringLiteral("簡易揚水試験"));
        QCOMPARE(prompt.icon, QMessageBox::Warning);
        QCOMPARE(prompt.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(prompt.text, QStringLiteral("ファイル ") + (opened ? doc : QStringLiteral("新規データ")) +
                                  QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
        if (answer == QMessageBox::Yes && !opened) QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Save);
        const SavePromptAnswer expected =
            answer == QMessageBox::Yes
                ? (opened || dialogSaves ? SavePromptAnswer::Yes : SavePromptAnswer::Cancel)
            : answer == QMessageBox::No ? SavePromptAnswer::No
                                        : SavePromptAnswer::Cancel;
        QCOMPARE(session->document.PromptAnswer, expected);
        QCOMPARE(box(QStringLiteral("wl2(6)"))->text().isEmpty(), cleared);
        const QByteArray original = FileBytes(DataDir + QStringLiteral("/open.HYT"));
        QCOMPARE(FileBytes(doc) != original, written == QLatin1String("doc.HYT"));
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("new.HYT"))), written == QLatin1String("new.HYT"));
        if (cleared) {
            QCOMPARE(modified(), int16_t(0));
            QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
            QCOMPARE(session->document.DocumentPath, QString());
        }
    }

    void nothingToAsk()
    {
        QSignalSpy shutDown(window.get(), &Hytest::shutDown);
        window->newTest();
        QCOMPARE(session->document.PromptAnswer, SavePromptAnswer::NothingToAsk);
        QVERIFY(dialogs->asked.empty());
        QVERIFY(window->close());
        QCOMPARE(shutDown.count(), 1);
    }

    void quitKeepsRunningWhenTheSaveDialogIsCancelled()
    {
        QSignalSpy shutDown(window.get(), &Hytest::shutDown);
        type(QStringLiteral("bvno"), QStringLiteral("B-2"));
        dialogs->press(QMessageBox::Yes);
        dialogs->cancel();
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(shutDown.count(), 0);
        dialogs->press(QMessageBox::Cancel);
        window->command(QStringLiteral("mnuEnd"))->trigger();
        QVERIFY(window->isVisible());
        dialogs->press(QMessageBox::No);
        QVERIFY(window->close());
        QCOMPARE(shutDown.count(), 1);
    }

    void quitKeepsRunningWhenTheWriteFails()
    {
        open(copyOfData(QStringLiteral("open.HYT"), QStringLiteral("gone.HYT")));
        session->document.DocumentPath = QStringLiteral("/nonexistent-folder/gone.HYT");
        type(QStringLiteral("bvno"), QStringLiteral("B-2"));
        dialogs->press(QMessageBox::Yes);
        QVERIFY(!window->close());
        QCOMPARE(modified(), int16_t(1));
        dialogs->press(QMessageBox::No);
        QVERIFY(window->close());
    }

    void openEditSaveBytes()
    {
        const QString path = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("edit.HYT"));
        open(path);
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - ") + path);
        QCOMPARE(focused(), QStringLiteral("bvno"));
        QCOMPARE(modified(), int16_t(0));
        QCOMPARE(box(QStringLiteral("t2(1)"))->text(), QStringLiteral("0.50"));
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), QStringLiteral("3.100"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(3)"))->text(), QStringLiteral("15 ～"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(4)"))->text(), QStringLiteral("～"));
        QVERIFY(control<QCheckBox>(QStringLiteral("ChkNoUse(3)"))->isChecked());
        QCOMPARE(notes()->toPlainText(), QStringLiteral("特記事項\n二行目"));

        // Add a reading, a rate row and a word to the notes, unmark reading 3, then save.
        type(QStringLiteral("t2(6)"), QStringLiteral("10"));
        press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2.55"));
        press(Qt::Key_Return);
        focus(QStringLiteral("q1(3)"));
        press(Qt::Key_Return);
        QCOMPARE(box(QStringLiteral("t1(4)"))->text(), QStringLiteral(" 20"));
        press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9.5"));
        press(Qt::Key_Return);
        control<QCheckBox>(QStringLiteral("ChkNoUse(3)"))->click();
        focus(QStringLiteral("TxtKiji"));
        press(Qt::Key_End);
        commit(QStringLiteral("、砂"));
        window->command(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(modified(), int16_t(0));
        QVERIFY(dialogs->asked.size() == 1); // the open dialog only
        QCOMPARE(FileBytes(path), FileBytes(DataDir + QStringLiteral("/edited.HYT")));
    }

    // Names longer than a line edit keeps by itself open whole, unchanged, and are saved whole.
    void longNamesOpenAndSaveWhole()
    {
        TestRecord r = session->test;
        r.SurveyName = QString(40000, u'調');
        r.BoreholeNo = QString(40000, u'B');
        r.Notes = QString(40000, u'記');
        const QString path = dir.filePath(QStringLiteral("long.HYT"));
        QVERIFY(WriteTestFile(path, r));
        const QByteArray written = FileBytes(path);
        open(path);
        QCOMPARE(modified(), int16_t(0));
        QCOMPARE(box(QStringLiteral("TxtKenmei"))->text(), r.SurveyName);
        QCOMPARE(box(QStringLiteral("bvno"))->text(), r.BoreholeNo);
        QCOMPARE(session->test.SurveyName, r.SurveyName);
        window->command(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(FileBytes(path), written);
    }

    // A test saved carries its own result texts: after an analysis of the test as it was, a test marked
    // as not analysable (as a preview whose fit fails marks it) is saved without any k.
    void savedTextsAreThoseOfTheTest()
    {
        const QString path = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("texts.HYT"));
        open(path);
        window->deriveFromWindow();
        QVERIFY(FitRecovery(session->test, session->analysis));
        QVERIFY(!session->test.KMantissaText.isEmpty());
        QTest::mouseClick(control<QCheckBox>(QStringLiteral("Check1")), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(session->test.FitPoints, AnalysisImpossible);
        window->command(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(FileBytes(path).split('\n').at(3), QByteArray("0,\"\",\"\",\"\"\r"));
        QTest::mouseClick(control<QCheckBox>(QStringLiteral("Check1")), Qt::LeftButton, {}, QPoint(6, 8));
        window->command(QStringLiteral("mnuSave"))->trigger();
        // The texts of its own analysis, as hytrace-cli analyze gives them for the file.
        QCOMPARE(FileBytes(path).split('\n').at(3), QByteArray("0,\"2.23\",\"7.56\",\"-4\"\r"));
    }

    void unencodableTextIsNotSaved()
    {
        const QString path = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("keep.HYT"));
        open(path);
        focus(QStringLiteral("TxtKenmei"));
        commit(QStringLiteral("𠀋調査"));
        dialogs->press(QMessageBox::Ok);
        window->command(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(lastAsked().caption, QStringLiteral("簡易揚水試験"));
        QVERIFY(lastAsked().text.contains(QStringLiteral("調査名")));
        QCOMPARE(modified(), int16_t(1));
        QCOMPARE(FileBytes(path), FileBytes(DataDir + QStringLiteral("/open.HYT")));
        // The same through the save dialog.
        dialogs->choose(dir.filePath(QStringLiteral("other.HYT")));
        dialogs->press(QMessageBox::Ok);
        window->command(QStringLiteral("mnuSaveAs"))->trigger();
        QCOMPARE(modified(), int16_t(1));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("other.HYT"))));
    }

    // A cancelled dialog says nothing; a file that cannot be read is named with the reason, and the
    // window keeps its test.
    void openCancelledOrUnreadableChangesNothing()
    {
        type(QStringLiteral("bvno"), QStringLiteral("B-9"));
        session->document.Modified = 0;
        dialogs->cancel();
        window->openTest();
        const QString bad = dir.filePath(QStringLiteral("bad.HYT"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"HYT002\",\"x\"\r\n\"B\",1,2\r\n");
        f.close();
        dialogs->choose(bad);
        dialogs->press(QMessageBox::Ok);
        window->openTest();
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(lastAsked().icon, QMessageBox::Warning);
        QCOMPARE(lastAsked().text,
                 QStringLiteral("試験ファイルを開けませんでした。\n"
                                "ファイルが途中で終わっているか、項目が正しくありません。\n") +
                     bad);
        QCOMPARE(box(QStringLiteral("bvno"))->text(), QStringLiteral("B-9"));
        QCOMPARE(session->document.DocumentPath, QString());
        QCOMPARE(session->document.OpenCancelled, int16_t(0));
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        const ScriptedDialogs::Asked &openDialog = dialogs->asked[dialogs->asked.size() - 2];
        QCOMPARE(openDialog.filters, TestFileFilters());
        QCOMPARE(openDialog.text, QString()); // no proposed name
    }

    void saveAsThenSaveGoesToTheNewName()
    {
        const QString first = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("first.HYT"));
        const QString second = dir.filePath(QStringLiteral("second.hyt"));
        open(first);
        dialogs->choose(second);
        window->command(QStringLiteral("mnuSaveAs"))->trigger();
        QCOMPARE(lastAsked().text, first); // proposes CurrentFilePath
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - ") + second);
        type(QStringLiteral("bvno"), QStringLiteral("B-7"));
        window->command(QStringLiteral("mnuSave"))->trigger();
        TestRecord back;
        QVERIFY(ReadTestFile(second, back).ok);
        QCOMPARE(back.BoreholeNo, QStringLiteral("B-7"));
        QCOMPARE(FileBytes(first), FileBytes(DataDir + QStringLiteral("/open.HYT")));
    }

    void newKeepsSurveyAndPromptsForTheNewTest()
    {
        const QString path = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("old.HYT"));
        open(path);
        QTest::mouseClick(control<QRadioButton>(QStringLiteral("OptSiki(1)")), Qt::LeftButton);
        dialogs->press(QMessageBox::No);
        window->newTest();
        QCOMPARE(box(QStringLiteral("TxtKenmei"))->text(), QStringLiteral("テスト調査"));
        QCOMPARE(box(QStringLiteral("bvno"))->text(), QStringLiteral("B-1"));
        QVERIFY(control<QRadioButton>(QStringLiteral("OptSiki(1)"))->isChecked());
        QCOMPARE(box(QStringLiteral("dept(0)"))->text(), QStringLiteral("0.00"));
        QCOMPARE(box(QStringLiteral("t2(0)"))->text(), QStringLiteral("0.0"));
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), QStringLiteral("0.000"));
        QCOMPARE(control<QLabel>(QStringLiteral("Label9(1)"))->text(), QStringLiteral("～"));
        QVERIFY(!control<QCheckBox>(QStringLiteral("ChkNoUse(3)"))->isChecked());
        QCOMPARE(focused(), QStringLiteral("dept(0)"));
        QCOMPARE(session->document.CurrentFilePath, QString());
        // The next prompt is about the new test, not the file opened before; save proposes no name and
        // starts in the folder used last.
        type(QStringLiteral("dept(0)"), QStringLiteral("1"));
        dialogs->press(QMessageBox::Yes);
        dialogs->cancel();
        window->newTest();
        QCOMPARE(dialogs->asked[dialogs->asked.size() - 2].text,
                 QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n変更を保存しますか。"));
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(lastAsked().text, QFileInfo(path).absolutePath());
    }

    void fitPointsZeroOpensAsFour()
    {
        TestRecord r = session->test;
        r.FitPoints = 0;
        const QString path = dir.filePath(QStringLiteral("zero.HYT"));
        QVERIFY(WriteTestFile(path, r));
        open(path);
        QCOMPARE(box(QStringLiteral("TxtKinji"))->text(), QStringLiteral("4"));
        QCOMPARE(session->test.FitPoints, 4.0f);
    }

    // A run that read other files into the record and the boxes: returning to the held test puts back
    // every box, mark, label, the notes, the caption, the record and the document state.
    void returnsToTheHeldTest()
    {
        const QString path = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("held.HYT"));
        open(path);
        control<QCheckBox>(QStringLiteral("Check1"))->click(); // TxtKinji and Label10 disabled
        type(QStringLiteral("t1(4)"), QStringLiteral("22"));
        leave();
        const QStringList before = windowState();
        const QString recordBefore = TestFileText(session->test);
        const DocumentState docBefore = session->document;
        const Hytest::HeldTest held = window->holdTest();

        for (QLineEdit *e : window->centralWidget()->findChildren<QLineEdit *>())
            e->setText(QStringLiteral("7"));
        for (QAbstractButton *b : window->centralWidget()->findChildren<QAbstractButton *>())
            if (b->isCheckable()) b->setChecked(!b->isChecked());
        for (QLabel *l : window->centralWidget()->findChildren<QLabel *>())
            if (l->objectName().startsWith(QStringLiteral("Label9"))) l->setText(QStringLiteral("99 ～"));
        notes()->setPlainText(QStringLiteral("別の記事"));
        window->clearTest();
        session->document.CurrentFilePath = dir.filePath(QStringLiteral("other05.HYT"));
        session->document.Modified = 1;
        QVERIFY(windowState() != before);

        window->returnToTest(held);
        QCOMPARE(windowState(), before);
        QCOMPARE(TestFileText(session->test), recordBefore);
        QCOMPARE(session->document.DocumentPath, docBefore.DocumentPath);
        QCOMPARE(session->document.CurrentFilePath, docBefore.CurrentFilePath);
        QCOMPARE(session->document.PromptPath, docBefore.PromptPath);
        QCOMPARE(session->document.Modified, docBefore.Modified);
        // The change rules work on as before.
        leave();
        type(QStringLiteral("dept(0)"), QStringLiteral("4"));
        QCOMPARE(session->test.DepthTop, 4.0f);
    }

    void listAndBatchCommandsAskFirst()
    {
        type(QStringLiteral("bvno"), QStringLiteral("B-4"));
        type(QStringLiteral("dept(0)"), QStringLiteral("3"));
        dialogs->press(QMessageBox::Cancel);
        QVERIFY(!window->prepareResultList());
        QCOMPARE(box(QStringLiteral("dept(0)"))->text(), QStringLiteral("3"));
        dialogs->press(QMessageBox::Cancel);
        QVERIFY(!window->prepareContinuousPrint());
        dialogs->press(QMessageBox::Yes);
        dialogs->cancel(); // a Yes whose save dialog is cancelled still goes on
        QVERIFY(window->prepareContinuousPrint());
        QCOMPARE(session->document.PromptAnswer, SavePromptAnswer::Cancel);
        dialogs->press(QMessageBox::No);
        QVERIFY(window->prepareResultList());
        QCOMPARE(box(QStringLiteral("dept(0)"))->text(), QStringLiteral("0.00"));
        QCOMPARE(box(QStringLiteral("bvno"))->text(), QStringLiteral("B-4"));
        QCOMPARE(modified(), int16_t(0));
    }

    // A Japanese input method types full-width digits: every number box reads them as the number meant,
    // and leaving the box writes them in ASCII before its mask.
    void fullWidthNumbersAreRead_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("depth") << "dept(0)"
                               << "１２．５"
                               << "12.50" << 12.5;
        QTest::newRow("negative level") << "prewl(0)"
                                        << "－０．３４５"
                                        << "-0.35" << -0.345;
        QTest::newRow("rate time") << "t1(2)"
                                   << "１２．５"
                                   << "12.5" << 12.5;
        QTest::newRow("rate volume") << "q1(1)"
                                     << "＋３"
                                     << "3.000" << 3.0;
        QTest::newRow("reading time") << "t2(5)"
                                      << "１０"
                                      << "10.00" << 10.0;
        QTest::newRow("reading level") << "wl2(29)"
                                       << "２．３４５６"
                                       << "2.346" << 2.3456;
        QTest::newRow("fit points, no mask") << "TxtKinji"
                                             << "６"
                                             << "6" << 6.0;
        QTest::newRow("mixed widths") << "dept(1)"
                                      << "1２.5"
                                      << "12.50" << 12.5;
    }
    void fullWidthNumbersAreRead()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        focus(box);
        commit(typed);
        const auto held = [&] {
            const TestRecord &r = session->test;
            if (box == u"dept(0)") return r.DepthTop;
            if (box == u"dept(1)") return r.DepthBottom;
            if (box == u"prewl(0)") return r.InitialLevel;
            if (box == u"t1(2)") return r.RateTime[2];
            if (box == u"q1(1)") return r.RateVolume[1];
            if (box == u"t2(5)") return r.RecTime[5];
            if (box == u"wl2(29)") return r.RecLevel[29];
            return r.FitPoints;
        };
        QCOMPARE(held(), static_cast<float>(value)); // read as typed, before the box is left
        leave();
        QCOMPARE(this->box(box)->text(), shown);
        QCOMPARE(held(), static_cast<float>(NumberOfText(shown)));
        if (box == u"t1(2)")
            QCOMPARE(control<QLabel>(QStringLiteral("Label9(2)"))->text(), QStringLiteral("13 ～"));
    }

    // A name chosen without an extension is saved with the test files' one, as the open dialog and the
    // series look for it; a name with one keeps it.
    void saveAddsTheExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "NAME"
                                      << "NAME.HYT";
        QTest::newRow("dot in the folder") << "v1.2/NAME"
                                           << "v1.2/NAME.HYT";
        QTest::newRow("lower case kept") << "name.hyt"
                                         << "name.hyt";
        QTest::newRow("other kept") << "NAME.dat"
                                    << "NAME.dat";
    }
    void saveAddsTheExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
        type(QStringLiteral("bvno"), QStringLiteral("B-5"));
        dialogs->choose(dir.filePath(chosen));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
        QMenu *file = window->menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"));
        QTRY_VERIFY(file && file->isVisible());
        QTest::keyClick(file, Qt::Key_A); // 名前を付けて保存(&A)
        QTRY_COMPARE(session->document.DocumentPath, dir.filePath(saved));
        QCOMPARE(lastAsked().filters, TestFileFilters());
        TestRecord back;
        QVERIFY(ReadTestFile(dir.filePath(saved), back).ok);
        QCOMPARE(back.BoreholeNo, QStringLiteral("B-5"));
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - ") + dir.filePath(saved));
        if (chosen != saved) QVERIFY(!QFile::exists(dir.filePath(chosen)));
    }

    // A save dialog that is cancelled saves nothing: the test stays modified and quitting still asks.
    void cancelledSaveKeepsTheChanges_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save of a new test") << "mnuSave";
        QTest::newRow("save as") << "mnuSaveAs";
    }
    void cancelledSaveKeepsTheChanges()
    {
        QFETCH(QString, command);
        type(QStringLiteral("bvno"), QStringLiteral("B-6"));
        dialogs->cancel();
        window->command(command)->trigger();
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(modified(), int16_t(1));
        dialogs->press(QMessageBox::Cancel);
        QVERIFY(!window->close());
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Message);
        dialogs->press(QMessageBox::No);
        QVERIFY(window->close());
    }

    // Save as starts from the document in the window; the prompt names that document.
    // Save as with the name of another test (a series number mistyped) asks before replacing it: No
    // shows the dialog again with that name, and the other test stays as it was.
    void saveAsOverAnotherTestAsksFirst()
    {
        const QString mine = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("mine.HYT"));
        const QString other = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("other.HYT"));
        QVERIFY(TestSupport::WriteFileBytes(other, "\"HYT002\",\"other\"\r\n"));
        open(mine);
        type(QStringLiteral("bvno"), QStringLiteral("B-7"));
        dialogs->asked.clear();
        dialogs->choose(other);
        dialogs->press(QMessageBox::No);
        dialogs->cancel();
        window->command(QStringLiteral("mnuSaveAs"))->trigger();
        QCOMPARE(dialogs->asked.size(), size_t(3));
        QCOMPARE(dialogs->asked[1].kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(dialogs->asked[1].text, OverwriteQuestion(other));
        QCOMPARE(dialogs->asked[1].caption, QStringLiteral("名前を付けて保存"));
        QCOMPARE(dialogs->asked[1].icon, QMessageBox::Warning);
        QCOMPARE(dialogs->asked[2].kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(dialogs->asked[2].text, other);
        QCOMPARE(FileBytes(other), QByteArray("\"HYT002\",\"other\"\r\n"));
        QCOMPARE(session->document.DocumentPath, mine);
        QCOMPARE(modified(), int16_t(1));

        dialogs->choose(other);
        dialogs->press(QMessageBox::Yes);
        window->command(QStringLiteral("mnuSaveAs"))->trigger();
        QCOMPARE(session->document.DocumentPath, other);
        QCOMPARE(window->windowTitle(), QStringLiteral("簡易揚水試験 - ") + other);
        QVERIFY(FileBytes(other).contains("\"B-7\""));
        QCOMPARE(modified(), int16_t(0));
    }

    void saveAsStartsFromTheDocument()
    {
        const QString first = copyOfData(QStringLiteral("open.HYT"), QStringLiteral("first.HYT"));
        const QString second = dir.filePath(QStringLiteral("second.HYT"));
        open(first);
        dialogs->choose(second);
        window->saveTestAs();
        type(QStringLiteral("bvno"), QStringLiteral("B-8"));
        dialogs->cancel();
        window->saveTestAs();
        QCOMPARE(lastAsked().kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(lastAsked().text, second); // not the file opened before
        type(QStringLiteral("bvno"), QStringLiteral("B-8a"));
        dialogs->press(QMessageBox::Cancel);
        window->newTest();
        QCOMPARE(lastAsked().text, QStringLiteral("ファイル ") + second +
                                       QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
        // A new test saved under a name: the prompt then names it.
        dialogs->press(QMessageBox::No);
        window->newTest();
        const QString third = dir.filePath(QStringLiteral("third.HYT"));
        dialogs->choose(third);
        window->saveTestAs();
        // A new test has no file to start from: the folder used last.
        QCOMPARE(lastAsked().text, QFileInfo(second).absolutePath());
        type(QStringLiteral("bvno"), QStringLiteral("B-9"));
        dialogs->press(QMessageBox::Cancel);
        window->openTest();
        QVERIFY(lastAsked().text.startsWith(QStringLiteral("ファイル ") + third + QStringLiteral(" の内容")));
    }
};

QTEST_MAIN(TestHytest)
#include "tst_hytest.moc"
