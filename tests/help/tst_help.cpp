// SPDX-License-Identifier: GPL-3.0-or-later
// The usage-text window and the about box.
#include "core/cp932.h"
#include "core/textfile.h"
#include "help/frmabout.h"
#include "help/frmhelp.h"
#include "ui/common/dialogs.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString MissingText =
    QStringLiteral("HYTreadme.txtファイルがありません。\r\n"
                   "Hytrace.exeと同じフォルダにHYTreadme.txtファイルをコピーしてください。");

struct Answers
{
    QStringList found; // names the lookup finds, as "/usr/bin/" + name
    bool starts = true;
    QStringList started; // program and arguments of each start
};

ProgramStarter answering(Answers &answers)
{
    ProgramStarter starter;
    starter.findExecutable = [&answers](const QString &name) {
        return answers.found.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    starter.startDetached = [&answers](const QString &program, const QStringList &args) {
        answers.started << (QStringList{program} + args).join(QLatin1Char('|'));
        return answers.starts;
    };
    return starter;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void everyLineEndsInCrLf_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("text");
        QTest::newRow("ended") << "a\r\nb\r\n"
                               << "a\r\nb\r\n";
        QTest::newRow("last line unended") << "a\r\nb"
                                           << "a\r\nb\r\n";
        QTest::newRow("empty last line") << "a\r\nb\r\n\r\n"
                                         << "a\r\nb\r\n\r\n";
        QTest::newRow("LF and CR ends") << "a\nb\rc"
                                        << "a\r\nb\r\nc\r\n";
        QTest::newRow("empty file") << ""
                                    << "";
    }
    void everyLineEndsInCrLf()
    {
        QFETCH(QString, contents);
        QFETCH(QString, text);
        QCOMPARE(UsageTextOfContents(contents), text);
    }

    void showsTheFileWithAnEmptyLastLine()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(WriteCp932File(folder + UsageTextFileName, QStringLiteral("使用方法\r\n２行目\r\n\r\n")));
        FrmHelp window(folder);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Hytraceの使用方法"));
        auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("TxbHelpStr"));
        QVERIFY(box);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Three lines, each ended, and the line after the last end.
        QCOMPARE(box->document()->blockCount(), 4);
        QCOMPARE(box->toPlainText(), QStringLiteral("使用方法\n２行目\n\n"));
    }

    void aMissingFileGivesTheTwoLineMessage()
    {
        QTemporaryDir dir;
        QCOMPARE(UsageText(dir.path() + QLatin1Char('/')), MissingText);
        FrmHelp window(dir.path() + QLatin1Char('/'));
        auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("TxbHelpStr"));
        QCOMPARE(box->toPlainText(), QString(MissingText).replace("\r\n", "\n"));
    }

    void closeButtonClosesAndReopeningFindsTheOpenWindow()
    {
        QWidget main;
        QTemporaryDir dir;
        QPointer<FrmHelp> open;
        FrmHelp *window = ShowHelp(open, dir.path() + QLatin1Char('/'), &main);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(ShowHelp(open, dir.path() + QLatin1Char('/'), &main), window);
        QPointer<FrmHelp> watch(window);
        auto *close = window->findChild<QPushButton *>(QStringLiteral("Command1"));
        QCOMPARE(close->text(), QStringLiteral("閉じる(&Q)"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QTRY_VERIFY(watch.isNull());
    }

    void theUsageTextStandsBesideTheProgram()
    {
        QFile shipped(QStringLiteral(HYTRACE_BIN_DIR "/") + UsageTextFileName);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(Cp932::decode(bytes).has_value());
        QFile source(QStringLiteral(HYTRACE_HELP_SOURCE_DIR "/") + UsageTextFileName);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), bytes);
    }

    void versionLineIsTheProgramsVersion()
    {
        // The version as the package, the manual pages and --version write it, not "1.60.0001".
        QCOMPARE(VersionLine(1, 60, 1), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.60.1"));
        QCOMPARE(VersionLine(ProgramVersion.Major, ProgramVersion.Minor, ProgramVersion.Revision),
                 QStringLiteral("ﾊﾞｰｼﾞｮﾝ " HYTRACE_PROJECT_VERSION));
        const QString project = QStringLiteral("%1.%2.%3")
                                    .arg(ProgramVersion.Major)
                                    .arg(ProgramVersion.Minor)
                                    .arg(ProgramVersion.Revision);
        QCOMPARE(project, QStringLiteral(HYTRACE_PROJECT_VERSION));
    }

    void aboutBoxShowsTheVersionRecord()
    {
        VersionRecord record = ProgramVersion;
        record.Major = 1;
        record.Minor = 60;
        record.Revision = 1;
        Answers answers;
        ScriptedDialogs dialogs;
        FrmAbout box(dialogs, record, answering(answers));
        box.show();
        QCOMPARE(box.windowTitle(), QStringLiteral("Hytraceのﾊﾞｰｼﾞｮﾝ情報"));
        auto label = [&box](const char *name) { return box.findChild<QLabel *>(name)->text(); };
        QCOMPARE(label("lblTitle"), QStringLiteral("Hytrace"));
        QCOMPARE(label("lblVersion"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.60.1"));
        QCOMPARE(label("lblDescription"), record.FileDescription);
        QCOMPARE(label("lblUsername"), QStringLiteral("User：") + record.CompanyName);
        QCOMPARE(label("lblCopyright"), QStringLiteral("著作権：") + record.LegalCopyright);
        QCOMPARE(label("lblLicense"),
                 QStringLiteral("ライセンス：GNU 一般公衆利用許諾書 第3版またはそれ以降 (GPL-3.0-or-later)"));
        QVERIFY(box.findChild<QWidget *>("Line1(0)") && box.findChild<QWidget *>("Line1(1)"));
        QVERIFY(box.findChild<QPushButton *>("cmdOK")->isDefault());
        QVERIFY(box.isModal());
        // Wide enough that the copyright line stands clear of the buttons.
        QVERIFY(box.width() >= 460);
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        box.show();
        QTest::mouseClick(box.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void systemInformationStartsTheFirstToolFound_data()
    {
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<bool>("message");
        QTest::newRow("none installed") << QStringList{} << true << QStringList{} << true;
        QTest::newRow("first found in order") << QStringList{"xfce4-taskmanager", "hardinfo"} << true
                                              << QStringList{"/usr/bin/hardinfo"} << false;
        QTest::newRow("start fails") << QStringList{"gnome-system-monitor"} << false
                                     << QStringList{"/usr/bin/gnome-system-monitor"} << true;
    }
    void systemInformationStartsTheFirstToolFound()
    {
        QFETCH(QStringList, found);
        QFETCH(bool, starts);
        QFETCH(QStringList, started);
        QFETCH(bool, message);
        Answers answers;
        answers.found = found;
        answers.starts = starts;
        ScriptedDialogs dialogs;
        dialogs.press(QMessageBox::Ok);
        FrmAbout box(dialogs, ProgramVersion, answering(answers));
        box.show();
        auto *button = box.findChild<QPushButton *>("cmdSysInfo");
        QCOMPARE(button->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answers.started, started);
        QCOMPARE(int(dialogs.asked.size()), message ? 1 : 0);
        if (message) {
            QCOMPARE(dialogs.asked.front().caption, QStringLiteral("Hytrace"));
            QCOMPARE(dialogs.asked.front().text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
            QCOMPARE(dialogs.asked.front().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(box.isVisible());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
