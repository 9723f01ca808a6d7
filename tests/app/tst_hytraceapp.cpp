// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up and shut-down around the main window.
#include "app/commandline.h"
#include "app/hytraceapp.h"
#include "core/settingsfile.h"
#include "core/testfile.h"
#include "core/textfile.h"
#include "help/frmhelp.h"
#include "list/ichiranhyo.h"
#include "settings/printerlayer.h"
#include "sheet/drawingsurface.h"
#include "strata/frmclm.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"
#include "ui/common/appsetup.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class TestHytraceApp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    ScriptedDialogs *dialogs = nullptr;

    // The program started, with the file given as its command line names it; a message its start-up
    // shows takes the answer given.
    std::unique_ptr<HytraceApp> start(const QString &file = QString(),
                                      std::optional<QMessageBox::StandardButton> answer = std::nullopt)
    {
        auto app = std::make_unique<HytraceApp>(dir.path());
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        if (answer) dialogs->press(*answer);
        app->setDialogs(std::move(scripted));
        app->startUp(file);
        return app;
    }
    QString settingsPath() const { return dir.filePath(SettingsFileName); }
    void writeSettings(const QString &text) { QVERIFY(WriteCp932File(settingsPath(), text)); }
    QString settingsText() const
    {
        QString text;
        ReadCp932File(settingsPath(), &text);
        return text;
    }

private slots:
    void init() { QFile::remove(settingsPath()); }

    void firstStartWithoutSettingsFile()
    {
        auto app = start();
        Session &s = app->session();
        QCOMPARE(s.AppFolder, dir.path() + QLatin1Char('/'));
        QCOMPARE(s.HelpFolder, s.AppFolder);
        QCOMPARE(s.OwnerLine, DefaultOwnerLine);
        QCOMPARE(s.settings.LineWidth[2], int16_t(2));
        QCOMPARE(s.test.FitPoints, 4.0f);
        QCOMPARE(s.test.Notes, QStringLiteral("特記事項"));
        QCOMPARE(s.printer.Copies, int16_t(1));
        Hytest &w = app->mainWindow();
        QCOMPARE(w.windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("LblOwner"))->text(), DefaultOwnerLine);
        QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("ChkdSadjust"))->isChecked());
        QCOMPARE(s.document.Modified, int16_t(0));
        // Quitting an unmodified test asks nothing and writes the settings file.
        QVERIFY(w.close());
        QVERIFY(dialogs->asked.empty());
        QVERIFY(settingsText().startsWith(QStringLiteral("KeisanSiki=0\r\nA4Locked=0\r\n")));
    }

    void settingsFileDecidesMethodAndPens()
    {
        writeSettings(QStringLiteral("KeisanSiki=1\r\nLineWidth2=0\r\nSmax-dSAdjust=0\r\n"));
        auto app = start();
        Session &s = app->session();
        QCOMPARE(s.test.Method, int16_t(1));
        QCOMPARE(s.test.DefaultMethod, int16_t(1));
        QCOMPARE(s.settings.LineWidth[2], int16_t(2));
        Hytest &w = app->mainWindow();
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("OptSiki(1)"))->isChecked());
        QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("ChkdSadjust"))->isChecked());
        QCOMPARE(s.document.Modified, int16_t(0));
        // The method shown at the close is stored.
        w.findChild<QRadioButton *>(QStringLiteral("OptSiki(0)"))->click();
        dialogs->press(QMessageBox::No);
        QVERIFY(w.close());
        QVERIFY(settingsText().startsWith(QStringLiteral("KeisanSiki=0\r\n")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        const int run = int(CommandLine::Action::Run), help = int(CommandLine::Action::Help),
                  version = int(CommandLine::Action::Version), error = int(CommandLine::Action::Error);
        QTest::newRow("nothing") << QStringList{} << run << QString();
        QTest::newRow("a file") << QStringList{"BH1-01.HYT"} << run << "BH1-01.HYT";
        QTest::newRow("the first of two files") << QStringList{"a.HYT", "b.HYT"} << run << "a.HYT";
        QTest::newRow("version") << QStringList{"--version"} << version << QString();
        QTest::newRow("help") << QStringList{"--help"} << help << QString();
        QTest::newRow("short help") << QStringList{"-h"} << help << QString();
        QTest::newRow("help over version") << QStringList{"--version", "--help"} << help << QString();
        QTest::newRow("help over an unknown option") << QStringList{"-x", "--help"} << help << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus", "a.HYT"} << error << "a.HYT";
        QTest::newRow("a file named like an option") << QStringList{"--", "-a.HYT"} << run << "-a.HYT";
        QTest::newRow("version after the end of options")
            << QStringList{"--", "--version"} << run << "--version";
        QTest::newRow("standard input is a name") << QStringList{"-"} << run << "-";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, file);
        const CommandLine line = ReadCommandLine(args);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.error.isEmpty(), action != int(CommandLine::Action::Error));
    }

    void fileOnTheCommandLineOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("borehole");
        QTest::newRow("HYT002") << QStringLiteral(HYTRACE_EXAMPLES_DIR "/pumping.HYT") << "B-1";
        QTest::newRow("headerless") << QStringLiteral(HYTRACE_EXAMPLES_DIR "/old-headerless.HYT") << "B-4";
    }
    void fileOnTheCommandLineOpens()
    {
        // As the open command opens a chosen file: the record, the boxes, the caption, not modified.
        QFETCH(QString, file);
        QFETCH(QString, borehole);
        auto app = start(file);
        Hytest &w = app->mainWindow();
        QVERIFY(dialogs->asked.empty());
        QCOMPARE(w.windowTitle(), QStringLiteral("簡易揚水試験 - ") + file);
        QCOMPARE(app->session().document.DocumentPath, file);
        QCOMPARE(app->session().test.BoreholeNo, borehole);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("bvno"))->text(), borehole);
        QCOMPARE(app->session().document.Modified, int16_t(0));
        QVERIFY(w.close());
    }

    void stratumFileOnTheCommandLineOpensInTheEditor()
    {
        const QString file = dir.filePath(QStringLiteral("BH1.clm"));
        QVERIFY(WriteCp932File(file, QStringLiteral("1.5,\"表土\"\r\n3.25,\"粘性土\"\r\n")));
        auto app = start(file);
        auto *editor = app->mainWindow().findChild<FrmClm *>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(app->strata().StratumFilePath, file);
        QCOMPARE(app->strata().table.StratumName[1], QStringLiteral("粘性土"));
        QCOMPARE(app->mainWindow().windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        QVERIFY(dialogs->asked.empty());
        QVERIFY(app->mainWindow().close());
    }

    void unreadableFileOnTheCommandLineIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // written to the file when not empty
        QTest::newRow("missing") << dir.filePath(QStringLiteral("nowhere.HYT")) << QByteArray();
        QTest::newRow("not a test") << dir.filePath(QStringLiteral("short.HYT"))
                                    << QByteArray("\"HYT002\",\"a\"\r\n");
        QTest::newRow("a folder") << dir.path() << QByteArray();
    }
    void unreadableFileOnTheCommandLineIsNamed()
    {
        // The open command's message over an empty test; the program goes on.
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty()) QVERIFY(TestSupport::WriteFileBytes(file, bytes));
        auto app = start(file, QMessageBox::Ok);
        Hytest &w = app->mainWindow();
        QCOMPARE(int(dialogs->asked.size()), 1);
        const ScriptedDialogs::Asked &asked = dialogs->asked.front();
        QCOMPARE(asked.kind, ScriptedDialogs::Asked::Message);
        QCOMPARE(asked.caption, QStringLiteral("簡易揚水試験"));
        QCOMPARE(asked.icon, QMessageBox::Warning);
        QVERIFY2(asked.text.startsWith(QStringLiteral("試験ファイルを開けませんでした。\n")),
                 qPrintable(asked.text));
        QVERIFY2(asked.text.contains(file), qPrintable(asked.text));
        QCOMPARE(w.windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        QVERIFY(app->session().document.DocumentPath.isEmpty());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("bvno"))->text(), QString());
        QCOMPARE(app->session().document.Modified, int16_t(0));
        QVERIFY(w.close());
        if (!bytes.isEmpty()) QCOMPARE(TestSupport::FileBytes(file), bytes); // never written over
    }

    // The printer steps wait for the window's first frame, or for the first command, whichever comes
    // first; either way the settings file's printer choice is in force and written back at the close.
    void printerStepsFollowTheFirstFrame_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("after the first frame") << true;
        QTest::newRow("before the first command") << false;
    }
    void printerStepsFollowTheFirstFrame()
    {
        QFETCH(bool, painted);
        writeSettings(QStringLiteral("KeisanSiki=0\r\nApliPOrient=2\r\n"));
        auto app = start();
        QVERIFY(!app->startUpFinished());
        Hytest &w = app->mainWindow();
        if (painted) {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(app->startUpFinished());
        } else {
            w.command(QStringLiteral("mnuNew"))->trigger();
            QVERIFY(app->startUpFinished());
        }
        QCOMPARE(app->session().printer.Orientation, int16_t(2));
        QCOMPARE(app->session().printer.Copies, int16_t(1));
        if (app->session().OwnPrinterDialog) QCOMPARE(app->printerLayer().orientation(), 2);
        QVERIFY(w.close());
        QVERIFY(settingsText().contains(QStringLiteral("\r\nApliPOrient=2\r\n")));
    }

    void cancelledQuitWritesNothing()
    {
        auto app = start();
        Hytest &w = app->mainWindow();
        w.findChild<QLineEdit *>(QStringLiteral("bvno"))->setText(QStringLiteral("B-1"));
        dialogs->press(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QVERIFY(!QFile::exists(settingsPath()));
    }

    // A list run reads the rows' stratum files into the table the open stratum editor shows: the
    // editor then shows that table and its file, so that what it saves is what it shows. The editor may
    // have opened from the list window, or before it, with the file the command line named.
    void stratumEditorFollowsAListRun_data()
    {
        QTest::addColumn<bool>("fromCommandLine");
        QTest::newRow("editor opened from the list window") << false;
        QTest::newRow("editor opened from the command line") << true;
    }
    void stratumEditorFollowsAListRun()
    {
        QFETCH(bool, fromCommandLine);
        StrataState a, b;
        a.StratumFilePath = dir.filePath(QStringLiteral("A.CLM"));
        a.table.StratumDepth[0] = 5.0f;
        a.table.StratumName[0] = QStringLiteral("粘性土");
        b.StratumFilePath = dir.filePath(QStringLiteral("B.CLM"));
        b.table.StratumDepth[0] = 8.0f;
        b.table.StratumName[0] = QStringLiteral("砂質土");
        b.table.StratumName[1] = QStringLiteral("名だけ");
        QVERIFY(WriteStratumFile(a));
        QVERIFY(WriteStratumFile(b));
        auto app = start(fromCommandLine ? a.StratumFilePath : QString());
        if (!fromCommandLine) {
            app->strata().StratumFilePath = a.StratumFilePath;
            ReadStratumFile(app->strata());
        }

        app->mainWindow().command(QStringLiteral("mnuDList"))->trigger();
        IchiranHyo *list = app->listWindow();
        QVERIFY(list);
        if (!fromCommandLine) list->findChild<QPushButton *>(QStringLiteral("CmdChisou"))->click();
        FrmClm *editor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<FrmClm *>(w)) editor = e;
        QVERIFY(editor);
        auto *path = editor->findChild<QLineEdit *>(QStringLiteral("ClmFName"));
        QCOMPARE(path->text(), a.StratumFilePath);

        list->findChild<QLineEdit *>(QStringLiteral("Text2(0)"))->setText(QStringLiteral("NONE-"));
        list->findChild<QLineEdit *>(QStringLiteral("Text3(0)"))->setText(b.StratumFilePath);
        dialogs->cancel(); // the text list's save dialog
        list->findChild<QPushButton *>(QStringLiteral("CmdCnPr(1)"))->click();
        QCOMPARE(app->strata().StratumFilePath, b.StratumFilePath);
        QCOMPARE(path->text(), b.StratumFilePath);
        QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("SouDep(0)"))->text(), QStringLiteral("8.00"));
        QCOMPARE(editor->findChild<QComboBox *>(QStringLiteral("Kubun(0)"))->currentText(),
                 QStringLiteral("砂質土"));
        // As on opening, a row without depth shows nothing and the table keeps its name.
        QCOMPARE(editor->findChild<QComboBox *>(QStringLiteral("Kubun(1)"))->currentText(), QString());
        QCOMPARE(app->strata().table.StratumName[1], QStringLiteral("名だけ"));
        editor->close();
        list->close();
    }

    // The list runs read their files into the one record: the main window's test, typed after the list
    // command cleared it, and its document state stay as they were.
    void listRunsLeaveTheMainWindowsTest()
    {
        auto app = start();
        Hytest &main = app->mainWindow();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        TestRecord listed;
        ResetTestRecordAtStartUp(listed, 0);
        listed.BoreholeNo = QStringLiteral("L-1");
        listed.DepthTop = 7.0f;
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("S-00.HYT")), listed));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("S-01.HYT")), listed));
        main.command(QStringLiteral("mnuDList"))->trigger();
        IchiranHyo *list = app->listWindow();
        QVERIFY(list);
        const auto typeInMain = [&main](const char *name, const QString &text) {
            auto *box = main.findChild<QLineEdit *>(QLatin1String(name));
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        };
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        typeInMain("bvno", QStringLiteral("B-3"));
        typeInMain("t2(1)", QStringLiteral("1"));
        typeInMain("wl2(1)", QStringLiteral("2.5"));
        main.findChild<QCheckBox *>(QStringLiteral("ChkNoUse(1)"))->click();
        const auto state = [&] {
            return QStringList{main.windowTitle()} + TestSupport::WidgetStates(main.centralWidget());
        };
        const QStringList before = state();
        const QString record = TestFileText(app->session().test);
        const DocumentState doc = app->session().document;
        QCOMPARE(doc.Modified, int16_t(1));

        list->findChild<QLineEdit *>(QStringLiteral("Text1(0)"))->setText(dir.path());
        list->findChild<QLineEdit *>(QStringLiteral("Text2(0)"))->setText(QStringLiteral("S-"));
        dialogs->cancel(); // the text list's save dialog
        list->findChild<QPushButton *>(QStringLiteral("CmdCnPr(1)"))->click();
        QCOMPARE(app->list().LineCount, 2);
        dialogs->cancel(); // the comment's save dialog
        list->findChild<QPushButton *>(QStringLiteral("CmdComTxt"))->click();
        QCOMPARE(dialogs->unanswered, 0);

        QCOMPARE(state(), before);
        QCOMPARE(TestFileText(app->session().test), record);
        QCOMPARE(app->session().test.RecIgnore[1], int16_t(1));
        QCOMPARE(app->session().document.CurrentFilePath, doc.CurrentFilePath);
        QCOMPARE(app->session().document.DocumentPath, doc.DocumentPath);
        QCOMPARE(app->session().document.Modified, doc.Modified);
        list->close();
    }

    // Escape closes each modeless window as it cancels a dialog, with the focus in one of its boxes.
    void escapeClosesTheWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("data sheet preview") << QStringLiteral("FrmView");
        QTest::newRow("result list") << QStringLiteral("IchiranHyo");
        QTest::newRow("list preview") << QStringLiteral("ResultList");
        QTest::newRow("depth profile preview") << QStringLiteral("DepthProfilePreview");
        QTest::newRow("stratum editor") << QStringLiteral("FrmClm");
        QTest::newRow("analysis details") << QStringLiteral("FrmDetails");
        QTest::newRow("usage text") << QStringLiteral("FrmHelp");
    }
    void escapeClosesTheWindows()
    {
        QFETCH(QString, window);
        auto app = start();
        Hytest &main = app->mainWindow();
        const auto command = [&main](const char *name) { main.command(QLatin1String(name))->trigger(); };
        if (window == u"FrmView") {
            dialogs->press(QMessageBox::Ok); // the paper notice, when the printer is not on A4 portrait
            command("mnuDSheet");
        } else if (window == u"FrmDetails") {
            command("mnuDetails");
        } else if (window == u"FrmHelp") {
            command("mnuReadme");
        } else {
            command("mnuDList");
            if (window == u"FrmClm")
                app->listWindow()->findChild<QPushButton *>(QStringLiteral("CmdChisou"))->click();
            if (window == u"ResultList")
                app->listWindow()->findChild<QPushButton *>(QStringLiteral("CmdCnPr(0)"))->click();
            if (window == u"DepthProfilePreview") {
                QWidget *list = app->listWindow();
                list->findChild<QLineEdit *>(QStringLiteral("Text1(0)"))
                    ->setText(QStringLiteral(HYTRACE_EXAMPLES_DIR));
                list->findChild<QLineEdit *>(QStringLiteral("Text2(0)"))->setText(QStringLiteral("BH1-"));
                list->findChild<QPushButton *>(QStringLiteral("CmdProfile"))->click();
            }
        }
        QPointer<QWidget> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == window && w->isVisible()) shown = w;
        QVERIFY2(shown, qPrintable(window));
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        if (auto *box = shown->findChild<QLineEdit *>()) box->setFocus(Qt::TabFocusReason);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : shown.data();
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY2(!shown || !shown->isVisible(), qPrintable(window));
        QVERIFY(main.isVisible());
    }

    // The usage text names every command a person can give: each menu entry of the main window and
    // each command button of the result list window.
    void usageTextNamesEveryCommand()
    {
        const QString usage = UsageText(QStringLiteral(HYTRACE_HELP_SOURCE_DIR "/"));
        QVERIFY(usage.startsWith(QStringLiteral("Hytrace 使用方法")));
        auto app = start();
        QStringList commands;
        for (QAction *a : app->mainWindow().menuBar()->actions())
            for (QAction *entry : a->menu()->actions())
                if (!entry->isSeparator()) commands << entry->text();
        app->mainWindow().command(QStringLiteral("mnuDList"))->trigger();
        for (QPushButton *b : app->listWindow()->findChildren<QPushButton *>())
            if (b->objectName().startsWith(u"Cmd") && b->objectName() != u"CmdSlct(0)" &&
                b->objectName() != u"CmdSlct(1)")
                commands << b->text();
        static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|…"));
        QStringList missing;
        for (QString c : commands)
            if (!usage.contains(c.remove(accessKey))) missing << c;
        QVERIFY(commands.size() > 20);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
        app->listWindow()->close();
    }

    void japaneseFacesAndTexts()
    {
        InstallFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"), 9)).family(), QStringLiteral("IPAGothic"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ 明朝"), 9)).family(), QStringLiteral("IPAMincho"));
        QVERIFY(InstallQtTranslation(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
        QCOMPARE(QLocale().language(), QLocale::Japanese);
    }
};

QTEST_MAIN(TestHytraceApp)
#include "tst_hytraceapp.moc"
