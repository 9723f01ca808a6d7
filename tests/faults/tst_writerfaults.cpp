// SPDX-License-Identifier: GPL-3.0-or-later
// Each writer against each fault of the disk: the earlier file stays byte for byte, no temporary file is
// left behind, the writer says why in Japanese, and a window tells the user in a message box and goes on.
#include "tests/faults/faultfs.h"
#include "tests/list/fixtures.h"

#include "core/cp932.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/testfile.h"
#include "core/textfile.h"
#include "list/comment.h"
#include "list/evaluation.h"
#include "list/ichiranhyo.h"
#include "list/listselection.h"
#include "list/textlist.h"
#include "strata/frmclm.h"
#include "strata/stratumfile.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Fault)

namespace {

using TestSupport::FileBytes;

const QByteArray Earlier = QByteArrayLiteral("\"earlier\",\"contents\"\r\n").repeated(20);

// What the reason line of each fault says.
QString ReasonOf(Fault fault)
{
    switch (fault) {
    case Fault::MissingFolder:
        return QStringLiteral("保存先のフォルダがありません");
    case Fault::ReadOnlyFolder:
        return QStringLiteral("保存先のフォルダは読み取り専用です");
    case Fault::LockedFile:
        return QStringLiteral("元のファイルを置き換えられません");
    case Fault::FullDisk:
        return QStringLiteral("ディスクの空き容量が足りません");
    case Fault::None:
        break;
    }
    return {};
}

const Fault AllFaults[] = {Fault::None, Fault::MissingFolder, Fault::ReadOnlyFolder, Fault::LockedFile,
                           Fault::FullDisk};

// The records of a result list over one folder of test files.
struct ListRecords
{
    Session session;
    StrataState strata;
    ListState list;
    ListBoxes boxes;

    explicit ListRecords(const QString &dataFolder)
    {
        ResetTestRecordAtStartUp(session.test, 0);
        session.OwnerLine = DefaultOwnerLine;
        boxes.rows[0] = {dataFolder + u'/', QStringLiteral("BH1-"), QString()};
        boxes.title = QStringLiteral("試験結果一覧");
    }
    ListRun run() { return ListRun{session, strata, list, boxes, false, {}, {}, {}, {}}; }
};

} // namespace

class TestWriterFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir; // the test files the lists and the command-line tool read
    QString m_testFile;
    QString m_selectionFile;

    using Writer = std::function<bool(const QString &folder, const QString &fileName, QString *error)>;
    struct WriterCase
    {
        const char *name;
        QString fileName;
        Writer write;
    };
    std::vector<WriterCase> m_writers;

    bool prepareOrSkip(FaultFolder &site, Fault fault, const QString &fileName);

private slots:
    void initTestCase();
    void writers_data();
    void writers();
    void commandLine_data();
    void commandLine();
    void windows_data();
    void windows();
    void programFolder_data();
    void programFolder();
    void symlinkTargets();
    void folderAsTarget();
    void specialFileTargets();
    void ownerAndGroupKept();
    void longNames_data();
    void longNames();
};

void TestWriterFaults::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    m_testFile = m_dataDir.filePath(QStringLiteral("BH1-00.HYT"));
    QVERIFY(WriteTestFile(m_testFile, ListFixtures::pumpingTest()));
    ListRecords r(m_dataDir.path());
    QString app = m_dataDir.path();
    QVERIFY(SaveListSelection(r.boxes, r.list, app));
    m_selectionFile = ListSelectionFilePath(app);

    const QString dataFolder = m_dataDir.path();
    m_writers = {
        {"test file", QStringLiteral("BH2-00.HYT"),
         [](const QString &folder, const QString &name, QString *error) {
             return WriteTestFile(folder + u'/' + name, ListFixtures::pumpingTest(), error);
         }},
        {"settings", SettingsFileName,
         [](const QString &folder, const QString &, QString *error) {
             Session s;
             s.AppFolder = folder + u'/';
             s.OwnPrinterDialog = true;
             s.printer.PrinterName = QStringLiteral("試験プリンタ");
             return WriteSettings(s, error);
         }},
        {"stratum file", QStringLiteral("BH1.CLM"),
         [](const QString &folder, const QString &name, QString *error) {
             StrataState state;
             state.table = ListFixtures::threeLayers();
             state.StratumFilePath = folder + u'/' + name;
             return WriteStratumFile(state, error);
         }},
        {"item list", StratumItemFileName,
         [](const QString &folder, const QString &, QString *error) {
             StratumItemList items;
             const QStringList names = DefaultStratumItems();
             for (qsizetype i = 0; i < names.size(); ++i)
                 items[static_cast<size_t>(i)] = names[i];
             return WriteStratumItemList(folder + u'/', items, error);
         }},
        {"selection file", ListSelectionFileName,
         [dataFolder](const QString &folder, const QString &, QString *error) {
             ListRecords r(dataFolder);
             QString app = folder;
             return SaveListSelection(r.boxes, r.list, app, error);
         }},
        {"text result list", QStringLiteral("list.txt"),
         [dataFolder](const QString &folder, const QString &name, QString *error) {
             ListRecords r(dataFolder);
             ListRun run = r.run();
             EvaluateResultList(ListOutput::Text, run);
             if (r.list.LineCount != 1) return false;
             return WriteTextResultList(folder + u'/' + name, r.list, false, error);
         }},
        {"comment text", QStringLiteral("Comment.txt"),
         [dataFolder](const QString &folder, const QString &name, QString *error) {
             ListRecords r(dataFolder);
             ListRun run = r.run();
             const QString text = MakeCommentText(run);
             if (!text.contains(QStringLiteral("揚水量は"))) return false;
             return WriteCp932File(folder + u'/' + name, text, error);
         }},
    };
}

bool TestWriterFaults::prepareOrSkip(FaultFolder &site, Fault fault, const QString &fileName)
{
    QString whyNot;
    if (site.prepare(fault, fileName, Earlier, &whyNot)) return true;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        QTest::qFail(qPrintable(QStringLiteral("the fault cannot be made under CI: ") + whyNot), __FILE__,
                     __LINE__);
    else
        QTest::qSkip(qPrintable(whyNot), __FILE__, __LINE__);
    return false;
}

void TestWriterFaults::writers_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<Fault>("fault");
    // initTestCase has filled m_writers by the time the data functions run.
    for (size_t w = 0; w < m_writers.size(); ++w)
        for (Fault f : AllFaults)
            QTest::addRow("%s, %s", m_writers[w].name, qPrintable(FaultName(f))) << static_cast<int>(w) << f;
}

void TestWriterFaults::writers()
{
    QFETCH(int, writer);
    QFETCH(Fault, fault);
    const WriterCase &w = m_writers.at(static_cast<size_t>(writer));
    FaultFolder site;
    if (!prepareOrSkip(site, fault, w.fileName)) return;

    QString error;
    const bool ok = w.write(site.folder(), w.fileName, &error);
    QString describes;
    if (fault == Fault::None) {
        QVERIFY2(ok, qPrintable(error));
        QVERIFY2(site.noStrayFiles(&describes), qPrintable(describes));
        QFile written(site.target());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() != Earlier);
        return;
    }
    QVERIFY(!ok);
    QVERIFY2(site.untouched(&describes), qPrintable(describes));
    QVERIFY2(error.contains(site.target()), qPrintable(error));
    QVERIFY2(error.contains(ReasonOf(fault)), qPrintable(error));
}

void TestWriterFaults::commandLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Fault>("fault");
    const struct
    {
        const char *command;
        const char *fileName;
    } commands[] = {{"convert", "BH2-00.HYT"},  {"list", "list.txt"},   {"list", "list.pdf"},
                    {"comment", "Comment.txt"}, {"sheet", "sheet.pdf"}, {"sheet", "sheet.png"},
                    {"print", "series.pdf"}};
    for (const auto &c : commands)
        for (Fault f : AllFaults)
            QTest::addRow("%s %s, %s", c.command, c.fileName, qPrintable(FaultName(f)))
                << QString::fromLatin1(c.command) << QString::fromLatin1(c.fileName) << f;
}

void TestWriterFaults::commandLine()
{
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QFETCH(Fault, fault);
    FaultFolder site;
    if (!prepareOrSkip(site, fault, fileName)) return;

    QStringList args{command};
    if (command == u"list" || command == u"comment")
        args << QStringLiteral("--selection") << m_selectionFile << QStringLiteral("-o") << site.target();
    else if (command == u"convert")
        args << m_testFile << site.target();
    else if (command == u"print")
        args << QStringLiteral("--series") << m_dataDir.path() << QStringLiteral("BH1-")
             << QStringLiteral("00") << QStringLiteral("00") << QStringLiteral("-o") << site.target();
    else
        args << m_testFile << QStringLiteral("-o") << site.target();
    QProcess cli;
    cli.start(QStringLiteral(HYTRACE_CLI), args);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QString describes;
    if (fault == Fault::None) {
        QVERIFY2(cli.exitCode() == 0, qPrintable(err));
        QVERIFY2(site.noStrayFiles(&describes), qPrintable(describes));
        QFile written(site.target());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() != Earlier);
        return;
    }
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(site.untouched(&describes), qPrintable(describes));
    QVERIFY2(err.contains(ReasonOf(fault)), qPrintable(err));
}

void TestWriterFaults::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Fault>("fault");
    for (const char *window : {"stratum editor save", "result list text list", "result list comment"})
        for (Fault f : AllFaults)
            if (f != Fault::None)
                QTest::addRow("%s, %s", window, qPrintable(FaultName(f))) << QString::fromLatin1(window) << f;
}

void TestWriterFaults::windows()
{
    QFETCH(QString, window);
    QFETCH(Fault, fault);
    const bool stratum = window.startsWith(u"stratum");
    const bool comment = window.endsWith(u"comment");
    const QString fileName = stratum   ? QStringLiteral("BH1.CLM")
                             : comment ? QStringLiteral("Comment.txt")
                                       : QStringLiteral("list.txt");
    FaultFolder site;
    if (!prepareOrSkip(site, fault, fileName)) return;

    QTemporaryDir app;
    ScriptedDialogs dialogs;
    dialogs.choose(site.target());
    // The earlier file is replaced only when the user says so.
    const bool replaces = QFileInfo::exists(site.target());
    if (replaces) dialogs.press(QMessageBox::Yes);
    dialogs.press(QMessageBox::Ok);
    std::unique_ptr<QWidget> shown;
    const char *button = nullptr;
    ListRecords r(m_dataDir.path());
    r.session.AppFolder = app.path() + u'/';
    if (stratum) {
        r.strata.table = ListFixtures::threeLayers();
        shown = std::make_unique<FrmClm>(r.strata, r.session.AppFolder, dialogs);
        button = "CmdNewSave(0)";
    } else {
        auto list = std::make_unique<IchiranHyo>(r.session, r.strata, r.list, dialogs);
        shown = std::move(list);
        button = comment ? "CmdComTxt" : "CmdCnPr(1)";
        // The row to evaluate.
        auto *folder = shown->findChild<QLineEdit *>(QStringLiteral("Text1(0)"));
        auto *stem = shown->findChild<QLineEdit *>(QStringLiteral("Text2(0)"));
        QVERIFY(folder && stem);
        folder->setText(m_dataDir.path() + u'/');
        stem->setText(QStringLiteral("BH1-"));
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    auto *press = shown->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY(press);
    QTest::mouseClick(press, Qt::LeftButton);

    QCOMPARE(dialogs.unanswered, 0);
    QStringList messages;
    for (const ScriptedDialogs::Asked &a : dialogs.asked)
        if (a.kind == ScriptedDialogs::Asked::Message && a.text != OverwriteQuestion(site.target()))
            messages << a.text;
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(ReasonOf(fault)), qPrintable(messages[0]));
    QVERIFY2(messages[0].count(site.target()) == 1, qPrintable(messages[0]));
    QVERIFY(shown->isVisible());
    QString describes;
    QVERIFY2(site.untouched(&describes), qPrintable(describes));
    if (!stratum) {
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("Label6"))->text(), QStringLiteral(" 印刷待機中"));
        // The selection file of the program folder was written all the same.
        QVERIFY(QFileInfo::exists(ListSelectionFilePath(app.path())));
    }
    // The window still works: the same command into a sound folder succeeds.
    QTemporaryDir sound;
    const QString again = sound.filePath(fileName);
    dialogs.choose(again);
    QTest::mouseClick(press, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(again));
}

// The files of the program folder that windows write on the way: the selection file at every
// evaluation and the item list when the stratum editor closes. Neither stops the window nor asks
// anything; the earlier file stays as it was.
void TestWriterFaults::programFolder_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<Fault>("fault");
    for (bool editor : {false, true})
        for (Fault f : AllFaults)
            QTest::addRow("%s, %s", editor ? "item list at the editor's close" : "selection file of a list",
                          qPrintable(FaultName(f)))
                << editor << f;
}

void TestWriterFaults::programFolder()
{
    QFETCH(bool, editor);
    QFETCH(Fault, fault);
    FaultFolder site;
    if (!prepareOrSkip(site, fault, editor ? StratumItemFileName : ListSelectionFileName)) return;

    ScriptedDialogs dialogs;
    ListRecords r(m_dataDir.path());
    r.session.AppFolder = site.folder() + u'/';
    QString describes;
    if (editor) {
        FrmClm w(r.strata, r.session.AppFolder, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("CmdCancel")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(dialogs.asked.empty());
        QVERIFY2(site.untouched(&describes) == (fault != Fault::None), qPrintable(describes));
        return;
    }
    IchiranHyo w(r.session, r.strata, r.list, dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QLineEdit *>(QStringLiteral("Text1(0)"))->setText(m_dataDir.path() + u'/');
    w.findChild<QLineEdit *>(QStringLiteral("Text2(0)"))->setText(QStringLiteral("BH1-"));
    QTemporaryDir sound;
    const QString list = sound.filePath(QStringLiteral("list.txt"));
    dialogs.choose(list);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("CmdCnPr(1)")), Qt::LeftButton);
    QCOMPARE(dialogs.asked.size(), size_t(1));
    QCOMPARE(dialogs.asked[0].kind, ScriptedDialogs::Asked::Save);
    QVERIFY(QFileInfo::exists(list));
    QVERIFY(w.isVisible());
    QVERIFY2(site.untouched(&describes) == (fault != Fault::None), qPrintable(describes));
    // The selection is kept in memory all the same.
    QCOMPARE(r.list.Selection[0].Stem, QStringLiteral("BH1-"));
}

void TestWriterFaults::symlinkTargets()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    QVERIFY(WriteFileAtomically(real, Earlier));
    QVERIFY(QFile::link(real, link));
    // Writing through a link replaces the file it points to and keeps the link.
    QString error;
    QVERIFY2(WriteFileAtomically(link, "new\r\n", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QFile f(real);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new\r\n"));
    f.close();

    // A link to a folder is a folder.
    const QString folderLink = dir.filePath(QStringLiteral("folder-link"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), folderLink));
    QVERIFY(!WriteFileAtomically(folderLink, "x", &error));
    QVERIFY2(error.contains(QStringLiteral("フォルダには書き込めません")), qPrintable(error));
    QVERIFY(QFileInfo(folderLink).isSymLink());
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());

    // A link to a file not there yet makes that file and stays a link.
    const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("later.txt")), dangling));
    QVERIFY2(WriteFileAtomically(dangling, "later\r\n", &error), qPrintable(error));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QFile later(dir.filePath(QStringLiteral("later.txt")));
    QVERIFY(later.open(QIODevice::ReadOnly));
    QCOMPARE(later.readAll(), QByteArray("later\r\n"));

    // A link into a folder that is not there fails and names that folder.
    const QString astray = dir.filePath(QStringLiteral("astray.txt"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/x.txt")), astray));
    QVERIFY(!WriteFileAtomically(astray, "x", &error));
    QVERIFY2(error.contains(QStringLiteral("保存先のフォルダがありません: ") +
                            dir.filePath(QStringLiteral("gone"))),
             qPrintable(error));
    QVERIFY(QFileInfo(astray).isSymLink());

    // A link that points to itself leads nowhere: the written file takes its place.
    const QString loop = dir.filePath(QStringLiteral("loop.txt"));
    QVERIFY(QFile::link(loop, loop));
    QVERIFY2(WriteFileAtomically(loop, "x", &error), qPrintable(error));
    QVERIFY(!QFileInfo(loop).isSymLink());
    QFile looped(loop);
    QVERIFY(looped.open(QIODevice::ReadOnly));
    QCOMPARE(looped.readAll(), QByteArray("x"));
}

void TestWriterFaults::folderAsTarget()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("HYTLIST.DAT"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("HYTLIST.DAT")));
    QString error;
    QVERIFY(!WriteFileAtomically(folder, Earlier, &error));
    QVERIFY2(error.contains(QStringLiteral("フォルダには書き込めません")), qPrintable(error));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QDir(folder).isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("HYTLIST.DAT")});
}

// A FIFO, a link to one and a device node are written into as they are, never replaced nor removed.
void TestWriterFaults::specialFileTargets()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QVERIFY(QFile::link(fifo, link));
    for (const QString &target : {fifo, link}) {
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QString error;
        QVERIFY2(WriteFileAtomically(target, "through\r\n", &error), qPrintable(error));
        char got[32] = {};
        QCOMPARE(::read(reader, got, sizeof got), ssize_t(9));
        ::close(reader);
        QCOMPARE(QByteArray(got), QByteArray("through\r\n"));
        struct stat st
        {
        };
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    QVERIFY(QFileInfo(link).isSymLink());

    // A node like /dev/full, made here so that no system file is at stake: the write fails and says why.
    const QString full = dir.filePath(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP("device nodes cannot be made here (not root)");
    QString error;
    QVERIFY(!WriteFileAtomically(full, Earlier, &error));
    QVERIFY2(error.contains(full) && error.contains(ReasonOf(Fault::FullDisk)), qPrintable(error));
    struct stat st
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(full).constData(), &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             3);
}

// A replaced file keeps its owner, group and permissions, as far as the process may set them.
void TestWriterFaults::ownerAndGroupKept()
{
    if (::geteuid() != 0) QSKIP("only root can give a file to another owner");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.HYT"));
    QVERIFY(WriteFileAtomically(path, Earlier));
    const uid_t owner = 65534; // nobody
    const gid_t group = 65534;
    QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QString error;
    QVERIFY2(WriteTestFile(path, ListFixtures::pumpingTest(), &error), qPrintable(error));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(st.st_gid, group);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QVERIFY(FileBytes(path) != Earlier);
}

// Names up to the longest the file system takes can be made and replaced; no temporary name is left.
void TestWriterFaults::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("249 bytes") << QString(245, u'a') + QStringLiteral(".HYT");
    QTest::newRow("255 bytes") << QString(251, u'b') + QStringLiteral(".HYT");
    QTest::newRow("83 Japanese characters, 253 bytes")
        << QString(83, u'試') + QStringLiteral(".txt"); // 249 + 4 bytes in UTF-8
}

void TestWriterFaults::longNames()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString error;
    QVERIFY2(WriteFileAtomically(path, Earlier, &error), qPrintable(error));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    QVERIFY2(WriteFileAtomically(path, "replaced\r\n", &error), qPrintable(error));
    QCOMPARE(FileBytes(path), QByteArray("replaced\r\n"));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0604));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
    // Through a link with a short name, too.
    const QString link = dir.filePath(QStringLiteral("short"));
    QVERIFY(QFile::link(path, link));
    QVERIFY2(WriteFileAtomically(link, "again\r\n", &error), qPrintable(error));
    QCOMPARE(FileBytes(path), QByteArray("again\r\n"));
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_MAIN(TestWriterFaults)
#include "tst_writerfaults.moc"
