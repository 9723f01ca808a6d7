// SPDX-License-Identifier: GPL-3.0-or-later
// Files whose names are on the disk in code page 932 bytes (as unpacked from a Windows zip archive), or
// in bytes that are no text at all: made with the system's own calls, since Qt cannot name them.
#include "core/filenames.h"
#include "core/testfile.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Example = QStringLiteral(HYTRACE_EXAMPLES_DIR "/BH1-00.HYT");

bool makeFile(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

QByteArray bytesOf(const QByteArray &name)
{
    QByteArray bytes;
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// The names in the folder, as bytes.
QList<QByteArray> entries(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << e->d_name;
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestFileNames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_folder;                               // the temporary folder, as bytes
    const QByteArray BH1 = "\x82\x61\x82\x67\x82\x50"; // "ＢＨ１" in code page 932
    const QByteArray Survey = "\x92\xb2\x8d\xb8";      // "調査"

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = QFile::encodeName(m_dir.path()) + '/';
        const QByteArray example = TestSupport::FileBytes(Example);
        QVERIFY(!example.isEmpty());
        QVERIFY(makeFile(m_folder + BH1 + "-00.HYT", example));
        QCOMPARE(::mkdir((m_folder + Survey).constData(), 0755), 0);
        QVERIFY(makeFile(m_folder + Survey + "/BH1-00.HYT", example));
        QVERIFY(makeFile(m_folder + "\xff\xfe-00.HYT", example));
    }

    // Qt cannot see them; the program reads them by the names a Windows user gave them.
    void readByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << QStringLiteral("ＢＨ１-00.HYT");
        QTest::newRow("folder") << QStringLiteral("調査/BH1-00.HYT");
    }
    void readByTheirNames()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(!QFile::exists(path));
        QVERIFY(FileIsThere(path));
        QVERIFY(IsFileOnDisk(path));
        TestRecord record;
        const TestFileReadResult read = ReadTestFile(path, record);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(record.BoreholeNo, QStringLiteral("BH1"));
        QVERIFY(!FileIsThere(m_dir.filePath(QStringLiteral("ＢＨ２-00.HYT"))));
    }

    // Saving replaces the file under its own name: no second file of the same name in UTF-8 beside it.
    void writtenUnderTheirNames()
    {
        const QByteArray disk = m_folder + Survey + "/BH1-00.HYT";
        const QList<QByteArray> before = entries(m_folder + Survey);
        QString error;
        QVERIFY2(WriteCp932File(m_dir.filePath(QStringLiteral("調査/BH1-00.HYT")), QStringLiteral("新\r\n"),
                                &error),
                 qPrintable(error));
        QCOMPARE(bytesOf(disk), QByteArray("\x90\x56\r\n"));
        QCOMPARE(entries(m_folder + Survey), before);
        // A new file in such a folder goes into it.
        QVERIFY(WriteCp932File(m_dir.filePath(QStringLiteral("調査/new.txt")), QStringLiteral("a\r\n")));
        QCOMPARE(bytesOf(m_folder + Survey + "/new.txt"), QByteArray("a\r\n"));
        QVERIFY(makeFile(disk, TestSupport::FileBytes(Example)));
        QVERIFY(::unlink((m_folder + Survey + "/new.txt").constData()) == 0);
    }

    // Names from the command line: code page 932 bytes read as such; bytes that are no text say so.
    void namesFromTheSystem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("UTF-8") << QByteArray("/d/調査/a.HYT") << QStringLiteral("/d/調査/a.HYT") << false;
        QTest::newRow("code page 932 folder, UTF-8 file")
            << QByteArray("/d/" + Survey + "/ＢＨ.HYT") << QStringLiteral("/d/調査/ＢＨ.HYT") << false;
        QTest::newRow("code page 932 file")
            << QByteArray(BH1 + "-00.HYT") << QStringLiteral("ＢＨ１-00.HYT") << false;
        QTest::newRow("neither") << QByteArray("/d/\xff\xfe.HYT") << QStringLiteral("/d/\uFFFD\uFFFD.HYT")
                                 << true;
    }
    void namesFromTheSystem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, unreadable);
        QCOMPARE(TextOfDiskName(bytes), text);
        QCOMPARE(NameIsUnreadable(text), unreadable);
        QString contents, error;
        if (unreadable) {
            QVERIFY(!ReadCp932File(text, &contents, &error));
            QVERIFY2(error.contains(QStringLiteral("UTF-8 でもシフトJIS")), qPrintable(error));
            QVERIFY(error.contains(text));
        }
    }

    void namesQtCannotList()
    {
        const NamesNotUtf8 names = NamesNotUtf8In(m_dir.path());
        QCOMPARE(names.cp932Files, QStringList{QStringLiteral("ＢＨ１-00.HYT")});
        QCOMPARE(names.cp932Folders, QStringList{QStringLiteral("調査")});
        QCOMPARE(names.unreadable, QStringList{QStringLiteral("<FF><FE>-00.HYT")});
        QVERIFY(NamesNotUtf8In(m_dir.filePath(QStringLiteral("調査"))).unreadable.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
