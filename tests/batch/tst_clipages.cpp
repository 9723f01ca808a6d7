// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli print and list -o *.pdf: the pages as the printer gets them, one PDF page a printed page.
#include "core/textfile.h"
#include "list/listselection.h"
#include "tests/batch/batchfixtures.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString err;
};

Run cli(const QStringList &args)
{
    const TestSupport::ProgramRun p = TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI), args, 120000);
    return {p.exitCode, QString::fromUtf8(p.err)};
}

int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

} // namespace

class TestCliPages : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void printSkipsWhatDoesNotRead()
    {
        QVERIFY(BatchFixtures::writeSeries(dir.path(), "P-", {1, 2, 4}));
        QFile bad(dir.filePath("P-03.HYT"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a test file\r\n");
        bad.close();
        const QString out = dir.filePath("series.pdf");
        const Run r = cli({"print", "--series", dir.path(), "P-", "00", "05", "--series", dir.path(), "",
                           "00", "99", "--series", dir.path() + "/", "P-", "04", "01", "-o", out});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("印刷 3 件、飛ばしたファイル 3 件"), qPrintable(r.err));
        QCOMPARE(pdfPages(out), 3);
    }

    void printUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no series") << QStringList({"print", "-o", "x.pdf"});
        QTest::newRow("short series") << QStringList({"print", "--series", "a", "b", "00", "-o", "x.pdf"});
        QTest::newRow("no output") << QStringList({"print", "--series", "a", "b", "00", "01"});
    }
    void printUsage()
    {
        QFETCH(QStringList, args);
        QCOMPARE(cli(args).exitCode, 2);
    }

    void listPages_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty list: one header-only page") << 0 << 1;
        QTest::newRow("38 lines") << 38 << 1;
        QTest::newRow("76 lines") << 76 << 2;
    }
    void listPages()
    {
        QFETCH(int, files);
        QFETCH(int, pages);
        QTemporaryDir folder;
        ListSelection rows;
        const QStringList stems = {"A-", "B-"};
        for (int i = 0; i < files; ++i) {
            const TestRecord r = BatchFixtures::recoveryTest(QStringLiteral("No.%1").arg(i));
            QVERIFY(WriteTestFile(QStringLiteral("%1/%2%3.HYT")
                                      .arg(folder.path(), stems[i / 50])
                                      .arg(i % 50, 2, 10, QLatin1Char('0')),
                                  r));
        }
        rows[0] = {folder.path() + "/", "A-", QString()};
        rows[1] = {folder.path() + "/", "B-", QString()};
        const QString selection = folder.filePath("HYTLIST.DAT");
        QVERIFY(WriteCp932File(selection, ListSelectionText(rows, "表　　簡易揚水試験結果一覧")));
        const QString out = folder.filePath("list.pdf");
        const Run r = cli({"list", "--selection", selection, "-o", out});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QStringLiteral("%1 行を %2 頁に出力しました。").arg(files).arg(pages)),
                 qPrintable(r.err));
        QCOMPARE(pdfPages(out), pages);
    }
};

QTEST_GUILESS_MAIN(TestCliPages)
#include "tst_clipages.moc"
