// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli under careless use, run as a process: an output that is one of the inputs, standard output
// that loses what is written, a run that prints nothing, odd numbers and settings files, special files
// as outputs and as inputs. The inputs, and any special file, stay as they were.
#include "core/cp932.h"
#include "core/testfile.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using TestSupport::FileBytes;

// What one run of the program left behind. A default Run is also what cli() returns for a run that
// did not end normally.
struct Run
{
    // Stays -1 when the program could not be started, crashed or ran past the time limit. The
    // tests expect 0, 1 or 2, so such a run cannot pass for an expected failure.
    int exitCode = -1;
    // Kept as raw bytes, because some commands write CP932 text that would not survive decoding as
    // UTF-8. Empty when standard output went to a file.
    QByteArray out;
    QString err;
};

// Runs the program; "@" in an argument stands for the folder. stdoutTo: a file that takes standard
// output instead of the pipe; withoutSession: no XDG_RUNTIME_DIR and no QT_QPA_PLATFORM.
Run cli(const QStringList &args, const QString &folder, const QString &stdoutTo = {},
        bool withoutSession = false)
{
    // The replacement works on a copy of each argument and at any place in it: "@/./BH1-01.HYT"
    // becomes the folder's path followed by "/./BH1-01.HYT".
    QStringList a;
    for (const QString &arg : args)
        a << QString(arg).replace(u'@', folder);
    QProcess p;
    if (!stdoutTo.isEmpty()) p.setStandardOutputFile(stdoutTo);
    if (withoutSession) {
        // Only the child's copy of the environment is changed; the test process keeps its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(HYTRACE_CLI_PATH), a);
    Run r;
    // waitForFinished is false both after a failed start and after the two minutes, so a command
    // that hangs on a FIFO shows up here as exit code -1. The process is killed and waited for, so
    // that none is left running when p is destroyed.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Builds the bytes of a selection file: a title line, one line naming the folder and the stem of
// the test files, then blank lines. Both values go into a single arg() call, so a "%" sequence in
// the folder's path is not taken for a place marker.
QByteArray selectionOf(const QString &folder, const QString &stem)
{
    QByteArray s =
        TestSupport::Cp932Bytes(QStringLiteral("\"表\"\r\n\"%1/\",\"%2\",\"\"\r\n").arg(folder, stem));
    // Runs for i = 1 to 4, which with the line above makes five entries, four of them blank.
    for (int i = 1; i < 5; ++i)
        s += "\"\",\"\",\"\"\r\n";
    return s;
}

} // namespace

class TestCliFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString at(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // Every file of the folder with its bytes, links and FIFOs by what they are.
    QMap<QString, QByteArray> snapshot() const;

private slots:
    void initTestCase();
    void careless_data();
    void careless();
    void specialOutputs_data();
    void specialOutputs();
    void noDisplaySession_data();
    void noDisplaySession();
    void namesThatAreNotUtf8();
};

// Qt Test calls this once before the other tests, and a failed check here keeps them from running.
void TestCliFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tests work on copies, so a command that does overwrite its input cannot damage the
    // examples.
    for (const char *n : {"BH1-00.HYT", "BH1-01.HYT"})
        QVERIFY(QFile::copy(QStringLiteral(HYTRACE_EXAMPLES_DIR "/") + QLatin1String(n), at(n)));
    // A FIFO named like a numbered test file: reading it would wait for a writer for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(at("BH1-02.HYT")).constData(), 0644), 0);
    QVERIFY(
        TestSupport::WriteFileBytes(at("HYTLIST.DAT"), selectionOf(m_dir.path(), QStringLiteral("BH1-"))));
    // Stands for the output of an earlier run; the print that finds no file has to leave these
    // bytes in place.
    QVERIFY(TestSupport::WriteFileBytes(at("out.pdf"), "%PDF earlier run"));
    // A test file reached under a .pdf name. It meets the demand for a .pdf output, so what is
    // left to refuse it is the check for an output that is an input.
    QVERIFY(QFile::link(at("BH1-00.HYT"), at("link.pdf")));
    // A hard link is a second name for the same file with no link to resolve, so comparing
    // resolved paths would not reveal it; only the file's identity does.
    QCOMPARE(::link(QFile::encodeName(at("BH1-00.HYT")).constData(),
                    QFile::encodeName(at("hard.HYT")).constData()),
             0);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.INI")));
    // The length is given because the data starts with a zero byte, where a constructor without a
    // length would stop.
    QVERIFY(
        TestSupport::WriteFileBytes(at("binary.INI"), QByteArray("\x00\x01\xff\xfe KeisanSiki=1\r\n", 18)));
    QVERIFY(TestSupport::WriteFileBytes(at("HYTSET.INI"), "KeisanSiki=0\r\nLineWidth1=32767\r\n"));
}

// Maps each name in the folder to its content or to a word for its kind, so comparing two
// snapshots shows files added, removed, changed or replaced by another kind. Folders are not
// entered.
QMap<QString, QByteArray> TestCliFiles::snapshot() const
{
    QMap<QString, QByteArray> files;
    // QDir::System is needed for the FIFO to be listed at all.
    for (const QFileInfo &f :
         QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Links are tested first because isFile() and isDir() follow them: link.pdf would
        // otherwise count as a plain file, and its replacement by a copy would go unseen. Special
        // files are never opened, as reading the FIFO would block.
        if (f.isSymLink())
            files[f.fileName()] = "link to " + QFile::encodeName(f.symLinkTarget());
        else if (!f.isFile())
            files[f.fileName()] = f.isDir() ? "folder" : "special";
        else
            files[f.fileName()] = FileBytes(f.filePath());
    }
    return files;
}

void TestCliFiles::careless_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stdoutTo");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("madeFile"); // a file the command writes when it succeeds
    const QString full = QStringLiteral("/dev/full"),
                  own = QStringLiteral("同じファイルです。何も書き出しません");
    const QString lost = QStringLiteral("標準出力に書き込めません");
    const QStringList series{"--series", "@", "BH1-", "00", "05"};

    // An output that is one of the inputs, by file identity: the name, a link, a hard link.
    QTest::newRow("convert onto its input by a hard link")
        << QStringList{"convert", "@/BH1-00.HYT", "@/hard.HYT"} << QString() << 2 << own << QString();
    QTest::newRow("convert onto its input")
        << QStringList{"convert", "@/BH1-01.HYT", "@/./BH1-01.HYT"} << QString() << 2 << own << QString();
#ifdef HYTRACE_CLI_HAS_SHEET
    QTest::newRow("sheet into its input by a link")
        << QStringList{"sheet", "@/BH1-00.HYT", "-o", "@/link.pdf"} << QString() << 2 << own << QString();
    QTest::newRow("sheet into its settings file")
        << QStringList{"sheet", "--settings", "@/link.pdf", "@/BH1-01.HYT", "-o", "@/link.pdf"} << QString()
        << 2 << own << QString();
#endif
#ifdef HYTRACE_CLI_HAS_LIST
    QTest::newRow("list into its selection file")
        << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "@/HYTLIST.DAT"} << QString() << 2 << own
        << QString();
    QTest::newRow("comment into a test file of the selection")
        << QStringList{"comment", "--selection", "@/HYTLIST.DAT", "-o", "@/BH1-01.HYT"} << QString() << 2
        << own << QString();
    QTest::newRow("list pages into a test file by a link")
        << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "@/link.pdf"} << QString() << 2 << own
        << QString();
#endif
#ifdef HYTRACE_CLI_HAS_PAGES
    QTest::newRow("print into a test file of the series by a link")
        << (QStringList{"print"} + series + QStringList{"-o", "@/link.pdf"}) << QString() << 2 << own
        << QString();
    QTest::newRow("print to a name without .pdf")
        << (QStringList{"print"} + series + QStringList{"-o", "@/BH1-00.HYT"}) << QString() << 2
        << QStringLiteral("使い方") << QString();
    // Nothing printed: the earlier PDF stays and the message says so.
    QTest::newRow("print of a series with no file")
        << QStringList{"print", "--series", "@", "NONE-", "0", "99", "-o", "@/out.pdf"} << QString() << 1
        << QStringLiteral("何も書き出していません") << QString();
    QTest::newRow("print with a first number that is no whole number")
        << QStringList{"print", "--series", "@", "BH1-", "0.5", "05", "-o", "@/new.pdf"} << QString() << 2
        << QStringLiteral("使い方") << QString();
    QTest::newRow("print with a last number that is no number")
        << QStringList{"print", "--series", "@", "BH1-", "00", "x", "-o", "@/new.pdf"} << QString() << 2
        << QStringLiteral("使い方") << QString();
    QTest::newRow("print of a series with a FIFO among its files")
        << (QStringList{"print"} + series + QStringList{"-o", "@/series.pdf"}) << QString() << 0
        << QStringLiteral("印刷 2 件、飛ばしたファイル 4 件") << QStringLiteral("series.pdf");
    const QStringList profile{"profile", "--selection", "@/HYTLIST.DAT", "-o"};
    QTest::newRow("profile into a test file by a link")
        << (profile + QStringList{"@/link.pdf"}) << QString() << 2 << own << QString();
    QTest::newRow("profile to a PNG without a borehole")
        << (profile + QStringList{"@/profile.png"}) << QString() << 2
        << QStringLiteral("PNG には --borehole で孔番を一つ指定してください") << QString();
    QTest::newRow("profile to a name neither PDF nor PNG")
        << (profile + QStringList{"@/profile.txt"}) << QString() << 2 << QStringLiteral("使い方")
        << QString();
    QTest::newRow("profile of a borehole without tests")
        << (QStringList{"profile", "--borehole", "NONE", "--selection", "@/HYTLIST.DAT", "-o", "@/out.pdf"})
        << QString() << 1 << QStringLiteral("孔番 NONE の試験がありません") << QString();
    QTest::newRow("profile of the selection, a FIFO among its files")
        << (profile + QStringList{"@/profile.pdf"}) << QString() << 0
        << QStringLiteral("1 孔の深度分布を 1 頁に出力しました") << QStringLiteral("profile.pdf");
#endif
#ifdef HYTRACE_CLI_HAS_SHEET
    // A settings file that is none is an error like a missing one.
    const QStringList sheet{"sheet", "@/BH1-00.HYT", "-o", "@/sheet.pdf", "--settings"};
    const QString none = QStringLiteral("設定ファイルではありません");
    QTest::newRow("settings: a folder")
        << (sheet + QStringList{"@/folder.INI"}) << QString() << 1 << none << QString();
    QTest::newRow("settings: /dev/null")
        << (sheet + QStringList{"/dev/null"}) << QString() << 1 << none << QString();
    QTest::newRow("settings: a binary file")
        << (sheet + QStringList{"@/binary.INI"}) << QString() << 1 << none << QString();
    QTest::newRow("settings: a test file")
        << (sheet + QStringList{"@/BH1-01.HYT"}) << QString() << 1 << none << QString();
    QTest::newRow("settings: missing") << (sheet + QStringList{"@/missing.INI"}) << QString() << 1
                                       << QStringLiteral("設定ファイルがありません") << QString();
    QTest::newRow("settings: a settings file with a pen far too wide")
        << (sheet + QStringList{"@/HYTSET.INI"}) << QString() << 0 << QString()
        << QStringLiteral("sheet.pdf");
#endif

    // Standard output that loses what is written.
    QTest::newRow("analyze to a full disk")
        << QStringList{"analyze", "@/BH1-00.HYT"} << full << 1 << lost << QString();
    QTest::newRow("usage to a full disk") << QStringList{"--help"} << full << 1 << lost << QString();
    QTest::newRow("convert to standard output on a full disk")
        << QStringList{"convert", "@/BH1-00.HYT", "-"} << full << 1 << lost << QString();
#ifdef HYTRACE_CLI_HAS_LIST
    QTest::newRow("list to standard output on a full disk")
        << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "-"} << full << 1 << lost << QString();
    QTest::newRow("comment to standard output on a full disk")
        << QStringList{"comment", "--selection", "@/HYTLIST.DAT", "-o", "-"} << full << 1 << lost
        << QString();
#endif
    // A FIFO among the inputs neither hangs the command nor counts as a test file.
    QTest::newRow("analyze of a FIFO")
        << QStringList{"analyze", "@/BH1-02.HYT"} << QString() << 1 << QString() << QString();
    QTest::newRow("convert of a FIFO")
        << QStringList{"convert", "@/BH1-02.HYT", "@/converted.HYT"} << QString() << 1
        << QStringLiteral("通常のファイルでない") << QString();
}

// Runs one row and checks the exit code, the message and then the folder.
void TestCliFiles::careless()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stdoutTo);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, madeFile);
    QMap<QString, QByteArray> before = snapshot();
    const Run r = cli(args, m_dir.path(), stdoutTo);
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QMap<QString, QByteArray> after = snapshot();
    // A made file is checked by its first bytes and taken out of both snapshots, since it is new
    // after the first run and may differ from one left earlier. Everything else must still match.
    if (!madeFile.isEmpty()) {
        QVERIFY(FileBytes(m_dir.filePath(madeFile)).startsWith("%PDF"));
        after.remove(madeFile);
        before.remove(madeFile);
    }
    // Also catches stray files: the refused print commands must not leave a new.pdf behind.
    QCOMPARE(after, before);
    // Applies to the FIFO row alone, whose reason is looked for in the output of analyze and not
    // in standard error. The other analyze row sends its output to /dev/full, so there is nothing
    // to read.
    if (args.contains(QStringLiteral("analyze")) && stdoutTo.isEmpty())
        QVERIFY(r.out.contains("\"read\":false") && r.out.contains("通常のファイルでない"));
}

void TestCliFiles::specialOutputs_data()
{
    QTest::addColumn<QStringList>("args"); // the output is the last argument, "%" standing for it
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("convert") << QStringList{"convert", "@/BH1-00.HYT", "%"} << QByteArray("\"HYT002\",");
#ifdef HYTRACE_CLI_HAS_LIST
    QTest::newRow("text list") << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "%"}
                               << TestSupport::Cp932Bytes(QStringLiteral("表\r\n孔番"));
    QTest::newRow("comment text") << QStringList{"comment", "--selection", "@/HYTLIST.DAT", "-o", "%"}
                                  << TestSupport::Cp932Bytes(QStringLiteral("・"));
#endif
#ifdef HYTRACE_CLI_HAS_PAGES
    QTest::newRow("list pages") << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "%.pdf"}
                                << QByteArray("%PDF");
    QTest::newRow("series") << QStringList{"print", "--series", "@", "BH1-", "00", "01", "-o", "%.pdf"}
                            << QByteArray("%PDF");
    QTest::newRow("depth profile") << QStringList{"profile", "--selection", "@/HYTLIST.DAT", "-o", "%.pdf"}
                                   << QByteArray("%PDF");
#endif
#ifdef HYTRACE_CLI_HAS_SHEET
    QTest::newRow("sheet") << QStringList{"sheet", "@/BH1-00.HYT", "-o", "%.pdf"} << QByteArray("%PDF");
#endif
}

// A FIFO, a link to one and a device node as the output are written into, never replaced; "-" writes
// to standard output.
void TestCliFiles::specialOutputs()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, begins);
    // A folder of its own, so the special files made here never appear among the shared inputs.
    QTemporaryDir out;
    const QString fifo = out.filePath(QStringLiteral("fifo"));
    const bool pdf = args.last().endsWith(QStringLiteral(".pdf"));
    const QString suffix = pdf ? QStringLiteral(".pdf") : QString();
    QCOMPARE(::mkfifo(QFile::encodeName(fifo + suffix).constData(), 0644), 0);
    QVERIFY(QFile::link(fifo + suffix, out.filePath(QStringLiteral("link")) + suffix));
    // Replaces the whole last argument, not just the "%" in it, so the caller's path must already
    // carry the suffix.
    const auto withOutput = [&](const QString &output) {
        QStringList a = args;
        a.last() = output;
        return a;
    };
    for (const QString &name : {QStringLiteral("fifo"), QStringLiteral("link")}) {
        const QString target = out.filePath(name) + suffix;
        // The reading end is open before the command starts, so that its open for writing does not wait.
        const int reader = ::open(QFile::encodeName(fifo + suffix).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // cli() would not do here: it only waits for the end, and a command writing more than the
        // FIFO holds would block with nobody reading.
        QProcess p;
        QStringList a;
        for (const QString &arg : withOutput(target))
            a << QString(arg).replace(u'@', m_dir.path());
        p.start(QStringLiteral(HYTRACE_CLI_PATH), a);
        QByteArray got;
        char buffer[65536];
        // done is set before the FIFO is read, so one more pass of reading follows the command's
        // end and collects the last bytes. The state is asked as well because waitForFinished
        // returns false for a process that is no longer running.
        for (bool done = false; !done;) {
            // Drained while the command runs: a pipe holds only so much.
            done = p.waitForFinished(20) || p.state() == QProcess::NotRunning;
            // The descriptor does not block: read gives 0 when no writer has the FIFO open and -1
            // when one has but nothing is waiting. Both end this inner loop until the next round.
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
                got.append(buffer, n);
        }
        ::close(reader);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY2(got.startsWith(begins), got.left(40).constData());
        struct stat st
        {
        };
        // stat follows links, so this shows that the name still leads to a FIFO; the check of the
        // link itself comes after it.
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QCOMPARE(QFileInfo(out.filePath(QStringLiteral("link")) + suffix).isSymLink(), true);
    }
    // A device node (here one like /dev/full, made in the temporary folder): the write fails, the node stays.
    const QString device = out.filePath(QStringLiteral("full")) + suffix;
    // Making a device node takes special rights. Without them mknod fails and this part is passed
    // over, not counted as a failure.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        const Run r = cli(withOutput(device), m_dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("ディスクの空き容量が足りません")), qPrintable(r.err));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(device).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }
    // Rows with a .pdf output end here; only those that write text go on to standard output.
    if (pdf) return;
    // "-": standard output, for a pipe.
    const Run r = cli(withOutput(QStringLiteral("-")), m_dir.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(begins));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("-"))));
}

// Names as unpacked from a Windows zip archive, in code page 932 bytes, given on the command line and
// found through a selection file; a name in bytes that are no text is named in the message, and a list
// that had to leave its file out does not end with 0.
void TestCliFiles::namesThatAreNotUtf8()
{
#ifdef HYTRACE_CLI_HAS_LIST
    QTemporaryDir own;
    const QByteArray folder = QFile::encodeName(own.path()) + '/';
    const QByteArray bh1 = "\x82\x61\x82\x67\x82\x50-"; // "ＢＨ１-" in code page 932
    const QByteArray example = FileBytes(at("BH1-00.HYT"));
    QVERIFY(TestSupport::WriteFileBytes(own.filePath(QStringLiteral("ascii")), example));
    QCOMPARE(::rename((folder + "ascii").constData(), (folder + bh1 + "00.HYT").constData()), 0);
    QVERIFY(TestSupport::WriteFileBytes(own.filePath(QStringLiteral("HYTLIST.DAT")),
                                        selectionOf(own.path(), QStringLiteral("ＢＨ１-"))));
    // The command line as a shell passes it: the bytes of the names as they are on the disk.
    const auto run = [&](const QByteArray &args) {
        const QString script = own.filePath(QStringLiteral("run.sh"));
        TestSupport::WriteFileBytes(script, "exec \"$1\" " + args + "\n");
        return TestSupport::RunProgram(QStringLiteral("/bin/sh"), {script, QStringLiteral(HYTRACE_CLI_PATH)});
    };
    TestSupport::ProgramRun r = run("analyze '" + folder + bh1 + "00.HYT'");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.out.contains("\"read\":true"));
    QVERIFY(r.out.contains("\"borehole\":\"BH1\""));
    const QByteArray list = "list --selection '" + folder + "HYTLIST.DAT' -o -";
    r = run(list);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.out.contains("BH1    2.00"));
#ifdef HYTRACE_CLI_HAS_SHEET
    // A settings file named so ("設定.INI") is found as well.
    const QByteArray settings = folder + "\x90\xdd\x92\xe8.INI";
    QVERIFY(TestSupport::WriteFileBytes(own.filePath(QStringLiteral("ini")), "KeisanSiki=0\r\n"));
    QCOMPARE(::rename((folder + "ini").constData(), settings.constData()), 0);
    r = run("sheet --settings '" + settings + "' '" + folder + bh1 + "00.HYT' -o '" + folder + "sheet.pdf'");
    QVERIFY2(r.exitCode == 0, r.err.constData());
#endif

    // Bytes that are neither UTF-8 nor code page 932: named, with the reason, and exit code 1.
    QCOMPARE(::rename((folder + bh1 + "00.HYT").constData(), (folder + "\xff\xfe-00.HYT").constData()), 0);
    r = run("analyze '" + folder + "\xff\xfe-00.HYT'");
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.contains("\"read\":false"));
    QVERIFY2(QString::fromUtf8(r.out).contains(QStringLiteral("UTF-8 でもシフトJIS")), r.out.constData());
    r = run(list);
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(own.path() + QStringLiteral("/<FF><FE>-00.HYT")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("UTF-8 でもシフトJIS")), qPrintable(err));
#endif
}

// A command that draws nothing needs no display session and says nothing about one.
void TestCliFiles::noDisplaySession_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("analyze") << QStringList{"analyze", "@/BH1-00.HYT"};
    QTest::newRow("convert") << QStringList{"convert", "@/BH1-00.HYT", "-"};
    QTest::newRow("usage") << QStringList{"--help"};
#ifdef HYTRACE_CLI_HAS_SHEET
    QTest::newRow("sheet usage") << QStringList{"sheet", "--help"};
#endif
#ifdef HYTRACE_CLI_HAS_LIST
    QTest::newRow("text list") << QStringList{"list", "--selection", "@/HYTLIST.DAT", "-o", "-"};
    QTest::newRow("comment text") << QStringList{"comment", "--selection", "@/HYTLIST.DAT", "-o", "-"};
#endif
}

// Standard error must be completely empty, so even a warning about the missing session variables
// fails the row.
void TestCliFiles::noDisplaySession()
{
    QFETCH(QStringList, args);
    const Run r = cli(args, m_dir.path(), QString(), true);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
}

// Sets up a QCoreApplication without a GUI, so the test itself can run without a display too.
QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
