// SPDX-License-Identifier: GPL-3.0-or-later
// Paging of the printed result list and the fitting of stratum texts.
#include "list/listpagestate.h"

#include <QTest>

class TestListPageState : public QObject
{
    Q_OBJECT
private slots:
    void pages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("rowsOnPage");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("lastFirstLine");
        QTest::newRow("empty") << 0 << 0 << 0 << "(1/0)"
                               << "(1/0)" << 0;
        QTest::newRow("one") << 1 << 1 << 1 << "(1/1)"
                             << "(1/1)" << 0;
        QTest::newRow("38") << 38 << 1 << 38 << "(1/1)"
                            << "(1/1)" << 0;
        QTest::newRow("39") << 39 << 2 << 38 << "(1/2)"
                            << "(2/2)" << 38;
        QTest::newRow("76") << 76 << 2 << 38 << "(1/2)"
                            << "(2/2)" << 38;
        QTest::newRow("200") << 200 << 6 << 38 << "(1/6)"
                             << "(6/6)" << 190;
        QTest::newRow("201") << 201 << 6 << 38 << "(1/6)"
                             << "(6/6)" << 190;
    }
    void pages()
    {
        QFETCH(int, lines);
        QFETCH(int, pageCount);
        QFETCH(int, rowsOnPage);
        QFETCH(QString, firstText);
        QFETCH(QString, lastText);
        QFETCH(int, lastFirstLine);
        ListPageState s;
        s.FirstLine = 99;
        StartListPages(s, lines);
        QCOMPARE(s.PageCount, pageCount);
        QCOMPARE(s.RowsOnPage, rowsOnPage);
        QCOMPARE(s.FirstLine, 0);
        QCOMPARE(s.PageText, firstText);
        QVERIFY(!PreviousListPage(s));
        int presses = 0;
        while (NextListPage(s, lines))
            ++presses;
        QCOMPARE(presses, std::max(0, pageCount - 1));
        QCOMPARE(s.FirstLine, lastFirstLine);
        QCOMPARE(s.PageText, lastText);
        QCOMPARE(ListPrintFirstLines(lines).size(), std::max(1, pageCount));
        QCOMPARE(ListPrintFirstLines(lines).last(), lastFirstLine);
        while (PreviousListPage(s))
            --presses;
        QCOMPARE(presses, 0);
        QCOMPARE(s.PageText, firstText);
    }

    void stratumSize_data()
    {
        QTest::addColumn<double>("widthAt10");
        QTest::addColumn<double>("size");
        QTest::newRow("fits at 10") << 45.0 << 10.0;
        QTest::newRow("fits at 9.5") << 47.0 << 9.5;
        QTest::newRow("fits at 7.5") << 60.0 << 7.5;
        QTest::newRow("fits at 6") << 78.0 << 6.0;
        QTest::newRow("too wide even at 6") << 200.0 << 6.0;
    }
    void stratumSize()
    {
        QFETCH(double, widthAt10);
        QFETCH(double, size);
        QList<double> tried;
        const double got = ColumnFontSize(
            [&](double points) {
                tried << points;
                return widthAt10 * points / 10;
            },
            StratumColumnWidthMm);
        QCOMPARE(got, size);
        QCOMPARE(tried.first(), 10.0);
        for (qsizetype i = 1; i < tried.size(); ++i)
            QCOMPARE(tried[i], tried[i - 1] - 0.5);
    }
};

QTEST_GUILESS_MAIN(TestListPageState)
#include "tst_listpagestate.moc"
