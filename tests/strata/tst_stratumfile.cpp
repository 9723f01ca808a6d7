// SPDX-License-Identifier: GPL-3.0-or-later
// The stratum file and the stratum item list on disk.
#include "strata/stratumfile.h"
#include "tests/strata/stratatestutil.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::Cp932Bytes;
using TestSupport::FileBytes;
using TestSupport::WriteFileBytes;

const QByteArray EmptyLine = "0,\"\"\r\n";

QByteArray emptyLines(int n)
{
    return EmptyLine.repeated(n);
}

} // namespace

class TestStratumFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    // Rows read from a file, the slots after them empty.
    void readRows_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<float>>("depths");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("five rows then fifteen empty")
            << Cp932Bytes(
                   u"2,\"粘性土\"\r\n5.5,\"砂質土\"\r\n9,\"礫混り土\"\r\n12.5,\"軟岩\"\r\n30,\"基岩\"\r\n"_qs) +
                   emptyLines(15)
            << QList<float>{2, 5.5f, 9, 12.5f, 30}
            << QStringList{u"粘性土"_qs, u"砂質土"_qs, u"礫混り土"_qs, u"軟岩"_qs, u"基岩"_qs};
        QTest::newRow("comma in a name, blanks, leading point")
            << Cp932Bytes(u" .5 , \"砂,礫\"\r\n1.25,\"a\"\r\n"_qs) << QList<float>{0.5f, 1.25f}
            << QStringList{u"砂,礫"_qs, u"a"_qs};
        QTest::newRow("text where a depth is expected")
            << Cp932Bytes(u"1,\"粘性土\"\r\n粘性土,\"砂\"\r\n3,\"礫\"\r\n"_qs) << QList<float>{1}
            << QStringList{u"粘性土"_qs};
        QTest::newRow("last row without name")
            << Cp932Bytes(u"1,\"粘性土\"\r\n2\r\n"_qs) << QList<float>{1} << QStringList{u"粘性土"_qs};
        QTest::newRow("last name without closing quote")
            << Cp932Bytes(u"1,\"粘性土\"\r\n2,\"砂\r\n"_qs) << QList<float>{1} << QStringList{u"粘性土"_qs};
        QTest::newRow("depth too large for a single")
            << QByteArray("1,\"a\"\r\n1e300,\"b\"\r\n") << QList<float>{1} << QStringList{u"a"_qs};
        QTest::newRow("invalid bytes")
            << QByteArray("1,\"a\"\r\n2,\"\x81\"\r\n") << QList<float>{} << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QList<float>{} << QStringList{};
        QTest::newRow("unquoted name, no line end at the end")
            << QByteArray("3,clay") << QList<float>{3} << QStringList{u"clay"_qs};
    }
    void readRows()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<float>, depths);
        QFETCH(QStringList, names);
        const QString path = m_dir.filePath(u"a.CLM"_qs);
        QVERIFY(WriteFileBytes(path, file));
        StrataState s;
        s.table = filledTable(); // every slot is reset before the rows are read
        s.StratumFilePath = path;
        ReadStratumFile(s);
        for (size_t i = 0; i < StratumSlots; ++i) {
            const auto n = static_cast<qsizetype>(i);
            QCOMPARE(s.table.StratumDepth[i], n < depths.size() ? depths[n] : 0.0f);
            QCOMPARE(s.table.StratumName[i], n < names.size() ? names[n] : QString());
        }
        QCOMPARE(s.StratumFilePath, path);
    }

    void missingFileChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("nonexistent") << u"nope/none.CLM"_qs;
        QTest::newRow("folder") << u"."_qs;
    }
    void missingFileChangesNothing()
    {
        QFETCH(QString, path);
        StrataState s;
        s.table = filledTable();
        s.StratumFilePath = path.isEmpty() || path == u"."_qs ? path : m_dir.filePath(path);
        const QString before = s.StratumFilePath;
        ReadStratumFile(s);
        QCOMPARE(s.StratumFilePath, before);
        const StratumTable f = filledTable();
        QCOMPARE(s.table.StratumDepth, f.StratumDepth);
        QCOMPARE(s.table.StratumName, f.StratumName);
    }

    // 25 rows fill slots 0..20; writing gives back rows 0..19 only.
    void longFile()
    {
        QByteArray file;
        for (int i = 1; i <= 25; ++i)
            file += QByteArray::number(i) + ",\"r" + QByteArray::number(i) + "\"\r\n";
        const QString path = m_dir.filePath(u"long.CLM"_qs);
        QVERIFY(WriteFileBytes(path, file));
        StrataState s;
        s.StratumFilePath = path;
        ReadStratumFile(s);
        QCOMPARE(s.table.StratumDepth[20], 21.0f);
        QCOMPARE(s.table.StratumName[20], u"r21"_qs);
        s.StratumFilePath = m_dir.filePath(u"back.CLM"_qs);
        QVERIFY(WriteStratumFile(s));
        QByteArray expected;
        for (int i = 1; i <= 20; ++i)
            expected += QByteArray::number(i) + ",\"r" + QByteArray::number(i) + "\"\r\n";
        QCOMPARE(FileBytes(s.StratumFilePath), expected);
    }

    // Read, write, compare the bytes.
    void roundTrip()
    {
        const QByteArray file =
            Cp932Bytes(
                u"1.2,\"粘性土\"\r\n12.5,\"砂,礫\"\r\n30,\"軟岩\"\r\n0.05,\"x\"\r\n1234567,\"y\"\r\n"_qs) +
            emptyLines(15);
        const QString path = m_dir.filePath(u"in.CLM"_qs);
        QVERIFY(WriteFileBytes(path, file));
        StrataState s;
        s.StratumFilePath = path;
        ReadStratumFile(s);
        s.StratumFilePath = m_dir.filePath(u"out.CLM"_qs);
        QVERIFY(WriteStratumFile(s));
        QCOMPARE(FileBytes(s.StratumFilePath), file);
    }

    void numberForms_data()
    {
        QTest::addColumn<float>("depth");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("12.5") << 12.5f << QByteArray("12.5,\"n\"\r\n");
        QTest::newRow("30") << 30.0f << QByteArray("30,\"n\"\r\n");
        QTest::newRow("0.5") << 0.5f << QByteArray("0.5,\"n\"\r\n");
        QTest::newRow("12.35") << 12.35f << QByteArray("12.35,\"n\"\r\n");
    }
    void numberForms()
    {
        QFETCH(float, depth);
        QFETCH(QByteArray, line);
        StrataState s;
        s.table.StratumDepth[0] = depth;
        s.table.StratumName[0] = u"n"_qs;
        s.StratumFilePath = m_dir.filePath(u"n.CLM"_qs);
        QVERIFY(WriteStratumFile(s));
        QCOMPARE(FileBytes(s.StratumFilePath), line + emptyLines(19));
    }

    // The spare slot is never written; an empty table is twenty empty rows.
    void emptyTableAndSpare()
    {
        StrataState s;
        s.table.StratumDepth[20] = 5;
        s.table.StratumName[20] = u"spare"_qs;
        s.StratumFilePath = m_dir.filePath(u"e.CLM"_qs);
        QVERIFY(WriteStratumFile(s));
        QCOMPARE(FileBytes(s.StratumFilePath), emptyLines(20));
    }

    // Names the file cannot carry fail the write with a reason and keep the earlier file.
    void unwritableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("double quote") << u"a\"b"_qs << u"3行目の地層名に二重引用符(\")は使えません。"_qs;
        QTest::newRow("line break") << u"a\r\nb"_qs << u"3行目の地層名に改行は使えません。"_qs;
        QTest::newRow("outside cp932")
            << u"한"_qs << u"3行目の地層名にシフトJIS(コードページ932)で保存できない文字があります。"_qs;
    }
    void unwritableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(u"keep.CLM"_qs);
        QVERIFY(WriteFileBytes(path, "old"));
        StrataState s;
        s.table.StratumDepth[2] = 3;
        s.table.StratumName[2] = name;
        s.StratumFilePath = path;
        QString error;
        QVERIFY(!WriteStratumFile(s, &error));
        QCOMPARE(error, reason);
        QCOMPARE(FileBytes(path), QByteArray("old"));
    }

    void savePath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("no extension") << u"/d/bh1"_qs << u"/d/bh1.CLM"_qs;
        QTest::newRow("other extension") << u"/d/bh1.txt"_qs << u"/d/bh1.CLM"_qs;
        QTest::newRow("lower case") << u"/d/bh1.clm"_qs << u"/d/bh1.CLM"_qs;
        QTest::newRow("capitals kept") << u"/d/bh1.CLM"_qs << u"/d/bh1.CLM"_qs;
        QTest::newRow("last dot only") << u"/d/a.b.CRL"_qs << u"/d/a.b.CLM"_qs;
        QTest::newRow("trailing dot") << u"/d/a."_qs << u"/d/a.CLM"_qs;
        QTest::newRow("dot in a folder, none in the name")
            << u"/home/k.sato/bh1"_qs << u"/home/k.sato/bh1.CLM"_qs;
        QTest::newRow("dot in a folder and in the name")
            << u"/home/k.sato/bh1.txt"_qs << u"/home/k.sato/bh1.CLM"_qs;
    }
    void savePath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(StratumSavePath(chosen), path);
    }

    // Insert then delete at the same slot restores the table, the spare slot included.
    void insertDelete()
    {
        StratumTable t = filledTable();
        InsertStratumRow(t, 2);
        QCOMPARE(t.StratumName[2], u"層3"_qs);
        QCOMPARE(t.StratumName[3], u"層3"_qs);
        QCOMPARE(t.StratumName[4], u"層4"_qs);
        QCOMPARE(t.StratumName[20], u"層20"_qs);
        DeleteStratumRow(t, 2);
        // Rows 0..19 are back; the row that was in the spare slot before the insertion is gone.
        StratumTable f = filledTable();
        f.StratumDepth[20] = 0;
        f.StratumName[20].clear();
        QCOMPARE(t.StratumDepth, f.StratumDepth);
        QCOMPARE(t.StratumName, f.StratumName);
        // Deleting the last row takes the spare slot, empty here.
        t.StratumDepth[20] = 21;
        t.StratumName[20] = u"層21"_qs;
        DeleteStratumRow(t, 19);
        QCOMPARE(t.StratumName[19], u"層21"_qs);
        QCOMPARE(t.StratumDepth[19], 21.0f);
        QCOMPARE(t.StratumName[20], QString());
        QCOMPARE(t.StratumDepth[20], 0.0f);
    }

    // A missing list is created with the ten defaults.
    void itemListDefaults()
    {
        const QString folder = m_dir.path() + u'/';
        QFile::remove(folder + StratumItemFileName);
        const StratumItemList items = ReadStratumItemList(folder);
        const QStringList defaults = DefaultStratumItems();
        QCOMPARE(defaults.size(), 10);
        for (size_t i = 0; i < StratumItemSlots; ++i)
            QCOMPARE(items[i], i < 10 ? defaults[static_cast<qsizetype>(i)] : QString());
        QCOMPARE(
            FileBytes(folder + u"BDXITEM.TXT"_qs),
            Cp932Bytes(u"\"粘性土\"\r\n\"砂質土\"\r\n\"礫混り土\"\r\n\"軟岩\"\r\n\"中硬岩\"\r\n\"硬岩\"\r\n"
                       u"\"移動層\"\r\n\"不動層\"\r\n\"移動岩塊\"\r\n\"基岩\"\r\n"_qs));
    }

    // Three names read, one added at the front, written back as four lines.
    void itemListRoundTrip()
    {
        const QString folder = m_dir.path() + u'/';
        QVERIFY(
            WriteFileBytes(folder + StratumItemFileName, Cp932Bytes(u"\"砂\"\r\n\"礫\"\r\n\"粘土\"\r\n"_qs)));
        StratumItemList items = ReadStratumItemList(folder);
        QCOMPARE(items[2], u"粘土"_qs);
        QCOMPARE(items[3], QString());
        StratumItemList backup;
        QVERIFY(MoveStratumItemToFront(items, backup, u"新層"_qs));
        QVERIFY(MoveStratumItemToFront(items, backup, u"礫"_qs));
        QVERIFY(WriteStratumItemList(folder, items));
        QCOMPARE(FileBytes(folder + StratumItemFileName),
                 Cp932Bytes(u"\"礫\"\r\n\"新層\"\r\n\"砂\"\r\n\"粘土\"\r\n"_qs));
    }

    // More than 21 names: the first 21 are held, the first 20 written back; unwritable names are left out.
    void itemListSurplus()
    {
        const QString folder = m_dir.path() + u'/';
        QByteArray file;
        for (int i = 1; i <= 25; ++i)
            file += "\"n" + QByteArray::number(i) + "\"\r\n";
        QVERIFY(WriteFileBytes(folder + StratumItemFileName, file));
        StratumItemList items = ReadStratumItemList(folder);
        QCOMPARE(items[20], u"n21"_qs);
        items[3] = u"a\"b"_qs;
        items[4] = u"한"_qs;
        items[5].clear();
        QVERIFY(WriteStratumItemList(folder, items));
        QByteArray expected;
        for (int i = 1; i <= 20; ++i)
            if (i < 4 || i > 6) expected += "\"n" + QByteArray::number(i) + "\"\r\n";
        QCOMPARE(FileBytes(folder + StratumItemFileName), expected);
    }

    void itemListUnreadable()
    {
        const QString folder = m_dir.path() + u'/';
        QVERIFY(WriteFileBytes(folder + StratumItemFileName, "\"\x81\"\r\n"));
        const StratumItemList items = ReadStratumItemList(folder);
        QCOMPARE(items[0], u"粘性土"_qs);
        QCOMPARE(items[9], u"基岩"_qs);
        QCOMPARE(FileBytes(folder + StratumItemFileName), QByteArray("\"\x81\"\r\n"));
    }

    // The most-recently-used order.
    void moveToFront_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count"); // names in the list before
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QStringList>("front"); // slots 0..3 after
        QTest::addColumn<QString>("last");      // slot 19 after
        QTest::newRow("new name") << u"x"_qs << 10 << true
                                  << QStringList{u"x"_qs, u"n1"_qs, u"n2"_qs, u"n3"_qs} << QString();
        QTest::newRow("second swaps")
            << u"n2"_qs << 10 << true << QStringList{u"n2"_qs, u"n1"_qs, u"n3"_qs, u"n4"_qs} << QString();
        QTest::newRow("third") << u"n3"_qs << 20 << true
                               << QStringList{u"n3"_qs, u"n1"_qs, u"n2"_qs, u"n4"_qs} << u"n20"_qs;
        QTest::newRow("new drops twentieth")
            << u"x"_qs << 20 << true << QStringList{u"x"_qs, u"n1"_qs, u"n2"_qs, u"n3"_qs} << u"n19"_qs;
        QTest::newRow("twentieth moves up")
            << u"n20"_qs << 20 << true << QStringList{u"n20"_qs, u"n1"_qs, u"n2"_qs, u"n3"_qs} << u"n19"_qs;
        QTest::newRow("first") << u"n1"_qs << 20 << false
                               << QStringList{u"n1"_qs, u"n2"_qs, u"n3"_qs, u"n4"_qs} << u"n20"_qs;
        QTest::newRow("empty") << QString() << 20 << false
                               << QStringList{u"n1"_qs, u"n2"_qs, u"n3"_qs, u"n4"_qs} << u"n20"_qs;
    }
    void moveToFront()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(bool, moved);
        QFETCH(QStringList, front);
        QFETCH(QString, last);
        StratumItemList items, backup;
        for (int i = 0; i < count; ++i)
            items[static_cast<size_t>(i)] = QStringLiteral("n%1").arg(i + 1);
        items[20] = u"spare"_qs;
        QCOMPARE(MoveStratumItemToFront(items, backup, name), moved);
        for (qsizetype i = 0; i < front.size(); ++i)
            QCOMPARE(items[static_cast<size_t>(i)], front[i]);
        QCOMPARE(items[19], last);
        QCOMPARE(items[20], u"spare"_qs);
        const int filled = static_cast<int>(std::count_if(items.begin(), items.begin() + StratumRows,
                                                          [](const QString &s) { return !s.isEmpty(); }));
        QCOMPARE(filled, std::min(count + (moved && name == u"x"_qs ? 1 : 0), StratumRows));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestStratumFile)
#include "tst_stratumfile.moc"
