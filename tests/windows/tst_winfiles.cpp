// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer on Windows: one file under two names is known as one (volume serial number and file
// index; st_ino is always 0 there), a file is replaced in one step over an existing one, names of every
// language and long paths work, a device is written into, and hytrace-cli.exe refuses an output that is
// one of its inputs, finds numbered test files and stratum files whatever the case of their names,
// writes its text outputs byte for byte and tells its messages in Japanese.
#include "core/cp932.h"
#include "core/platform.h"
#include "core/testfile.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

using TestSupport::FileBytes;
using TestSupport::WriteFileBytes;

const QString Cli = QStringLiteral(HYTRACE_CLI_PATH);
const QString Examples = QStringLiteral(HYTRACE_EXAMPLES_DIR);

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Run runCli(const QStringList &args, const QString &folder = QString())
{
    QProcess p;
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(Cli, args);
    Run r;
    if (!p.waitForFinished(120000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

class TestWinFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString at(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::copy(Examples + QStringLiteral("/BH1-00.HYT"), at(QStringLiteral("BH1-00.HYT"))));
        QVERIFY(QFile::copy(Examples + QStringLiteral("/BH1-01.HYT"), at(QStringLiteral("other.HYT"))));
        QVERIFY(CreateHardLinkW(wide(at(QStringLiteral("link.HYT"))).c_str(),
                                wide(at(QStringLiteral("BH1-00.HYT"))).c_str(), nullptr));
    }

    void sameFileByIdentity_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString file = at(QStringLiteral("BH1-00.HYT"));
        QTest::newRow("the same name") << file << file << true;
        QTest::newRow("another case") << file << at(QStringLiteral("bh1-00.hyt")) << true;
        QTest::newRow("backslashes") << file << QDir::toNativeSeparators(file) << true;
        QTest::newRow("through the folder's parent")
            << file
            << m_dir.path() + QStringLiteral("/../") + QDir(m_dir.path()).dirName() +
                   QStringLiteral("/BH1-00.HYT")
            << true;
        QTest::newRow("a hard link") << file << at(QStringLiteral("link.HYT")) << true;
        QTest::newRow("another file") << file << at(QStringLiteral("other.HYT")) << false;
        QTest::newRow("a missing file") << file << at(QStringLiteral("missing.HYT")) << false;
    }

    void sameFileByIdentity()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(IsSameFile(a, b), same);
        QCOMPARE(IsSameFile(b, a), same);
    }

    void replacesAnExistingFileInOneStep()
    {
        const QString path = at(QStringLiteral("replaced.txt"));
        QVERIFY(WriteFileBytes(path, "old\r\n"));
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QString error;
        QVERIFY2(WriteFileAtomically(path, "new\r\n", &error), qPrintable(error));
        QCOMPARE(FileBytes(path), QByteArray("new\r\n"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before); // no temporary file left
    }

    void aReadOnlyFileStays()
    {
        const QString path = at(QStringLiteral("readonly.txt"));
        QVERIFY(WriteFileBytes(path, "kept\r\n"));
        QVERIFY(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
        QString error;
        QVERIFY(!WriteFileAtomically(path, "new\r\n", &error));
        QVERIFY2(error.contains(QStringLiteral("保存できません")) ||
                     error.contains(QStringLiteral("作成できません")),
                 qPrintable(error));
        QCOMPARE(FileBytes(path), QByteArray("kept\r\n"));
        SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    void namesOfEveryLanguage_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("Japanese") << QStringLiteral("試験①ﾃｽﾄ.HYT");
        QTest::newRow("beyond code page 932") << QStringLiteral("한국어_Ωλ_€.HYT");
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"絵文字\U0001F600.HYT");
        // The temporary name beside it would be too long: written under a short name first. (In Latin
        // letters: under Wine a name is held in the Linux file system, which counts its UTF-8 bytes.)
        QTest::newRow("a name of 250 characters") << QString(246, QChar(u'n')) + QStringLiteral(".HYT");
        // Past MAX_PATH (260 characters) as a whole.
        QTest::newRow("a path of over 300 characters")
            << QString(100, QChar(u'a')) + u'/' + QString(100, QChar(u'b')) + u'/' +
                   QString(100, QChar(u'c')) + QStringLiteral(".HYT");
    }

    void namesOfEveryLanguage()
    {
        QFETCH(QString, relative);
        // Each in a folder of its own, so that what the writer leaves beside the file shows.
        const QString path =
            at(QStringLiteral("names/") + QString::fromLatin1(QTest::currentDataTag()) + u'/' + relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        TestRecord record;
        QVERIFY(ReadTestFile(at(QStringLiteral("BH1-00.HYT")), record).ok);
        QString error;
        QVERIFY2(WriteTestFile(path, record, &error), qPrintable(error));
        QCOMPARE(FileBytes(path), FileBytes(at(QStringLiteral("BH1-00.HYT"))));
        QVERIFY(Platform::FactsOf(path) && Platform::FactsOf(path)->kind == Platform::FileKind::Regular);
        QVERIFY(IsSameFile(path, path));
        TestRecord back;
        QVERIFY(ReadTestFile(path, back).ok);
        QCOMPARE(back.SurveyName, record.SurveyName);
        // Written once more: replaced in one step, nothing left beside it.
        QVERIFY2(WriteTestFile(path, record, &error), qPrintable(error));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    void aDeviceIsWrittenInto()
    {
        QVERIFY(Platform::FactsOf(QStringLiteral("NUL")));
        QCOMPARE(Platform::FactsOf(QStringLiteral("NUL"))->kind, Platform::FileKind::Other);
        QString error;
        QVERIFY2(WriteFileAtomically(QStringLiteral("NUL"), "into the device\r\n", &error),
                 qPrintable(error));
        const Run r =
            runCli({QStringLiteral("convert"), at(QStringLiteral("BH1-00.HYT")), QStringLiteral("NUL")});
        QCOMPARE(r.exitCode, 0);
    }

    void aFolderIsRefused()
    {
        QString error;
        QVERIFY(!WriteFileAtomically(m_dir.path(), "x", &error));
        QVERIFY(error.startsWith(QStringLiteral("フォルダには書き込めません")));
    }

    void cliRefusesAnInputAsItsOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("another case") << QStringLiteral("bh1-00.hyt");
        QTest::newRow("a hard link") << QStringLiteral("link.HYT");
    }

    void cliRefusesAnInputAsItsOutput()
    {
        QFETCH(QString, output);
        const QByteArray before = FileBytes(at(QStringLiteral("BH1-00.HYT")));
        const Run r = runCli({QStringLiteral("convert"), QStringLiteral("BH1-00.HYT"), output}, m_dir.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("と同じファイルです。何も書き出しません。")),
                 qPrintable(r.err));
        QCOMPARE(FileBytes(at(QStringLiteral("BH1-00.HYT"))), before);
    }

    // Windows' file systems ignore the case of names: a series named in capitals is found in files named
    // in small letters, and so is a stratum file.
    void seriesAndStrataFoundWhateverTheCase()
    {
        const QString folder = at(QStringLiteral("series"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 3; ++i)
            QVERIFY(QFile::copy(Examples + QStringLiteral("/BH1-0%1.HYT").arg(i),
                                folder + QStringLiteral("/bh1-0%1.hyt").arg(i)));
        QVERIFY(WriteFileBytes(folder + QStringLiteral("/bh1.clm"),
                               TestSupport::Cp932Bytes(QStringLiteral("100,\"砂質土\"\r\n"))));
        QByteArray selection = TestSupport::Cp932Bytes(
            QStringLiteral("\"表\"\r\n\"%1/\",\"BH1-\",\"%1/BH1.CLM\"\r\n").arg(folder.toUpper()));
        for (int i = 1; i < 5; ++i)
            selection += "\"\",\"\",\"\"\r\n";
        QVERIFY(WriteFileBytes(at(QStringLiteral("HYTLIST.DAT")), selection));

        const Run print = runCli({QStringLiteral("print"), QStringLiteral("--series"), folder,
                                  QStringLiteral("BH1-"), QStringLiteral("00"), QStringLiteral("02"),
                                  QStringLiteral("-o"), at(QStringLiteral("series.pdf"))});
        QCOMPARE(print.exitCode, 0);
        QVERIFY2(print.err.contains(QStringLiteral("印刷 3 件")), qPrintable(print.err));

        const Run list =
            runCli({QStringLiteral("list"), QStringLiteral("--selection"), at(QStringLiteral("HYTLIST.DAT")),
                    QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(list.exitCode, 0);
        const QString text = Cp932::decode(list.out).value_or(QString());
        QVERIFY2(text.count(QStringLiteral("砂質土")) == 3, qPrintable(text));
    }

    // Standard output carries the bytes as written: CR LF stays CR LF.
    void textOutputsAreBytesAsWritten()
    {
        const Run r =
            runCli({QStringLiteral("convert"), at(QStringLiteral("BH1-00.HYT")), QStringLiteral("-")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, FileBytes(at(QStringLiteral("BH1-00.HYT"))));
    }

    // The page program beside hytrace-cli.exe runs with the command's arguments and standard streams,
    // and its exit code is the command's.
    void pageProgramRunsInItsPlace()
    {
        const Run missing = runCli({QStringLiteral("sheet"), at(QStringLiteral("missing.HYT")),
                                    QStringLiteral("-o"), at(QStringLiteral("missing.pdf"))});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QStringLiteral("ファイルを開けません")), qPrintable(missing.err));
        QVERIFY(!QFile::exists(at(QStringLiteral("missing.pdf"))));

        const Run usage = runCli({QStringLiteral("sheet")});
        QCOMPARE(usage.exitCode, 2);
        QVERIFY2(usage.err.contains(QStringLiteral("使い方: hytrace-cli sheet")), qPrintable(usage.err));

        const QString pdf = at(QStringLiteral("データシート.pdf"));
        const Run sheet =
            runCli({QStringLiteral("sheet"), at(QStringLiteral("BH1-00.HYT")), QStringLiteral("-o"), pdf});
        QCOMPARE(sheet.exitCode, 0);
        QVERIFY(FileBytes(pdf).startsWith("%PDF"));
    }
};

QTEST_GUILESS_MAIN(TestWinFiles)
#include "tst_winfiles.moc"
