// The printer layer on the CUPS test queue (cups-pdf): the installed printers and what the queue takes.
#include "cupstestqueue.h"
#include "printerlayer.h"

#include <QPrinter>
#include <QtTest>

class TestPrinterQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void installedPrintersShowTheQueue();
    void selectingByDeviceName();
    void queuePaperSizes_data();
    void queuePaperSizes();
    void queueWithoutTrays_data();
    void queueWithoutTrays();
};

void TestPrinterQueue::init()
{
    REQUIRE_CUPS_TEST_QUEUE();
}

void TestPrinterQueue::installedPrintersShowTheQueue()
{
    PrinterLayer layer;
    const QList<InstalledPrinter> printers = layer.installedPrinters();
    auto it = std::find_if(printers.begin(), printers.end(),
                           [](const InstalledPrinter &p) { return p.deviceName == TestQueue; });
    QVERIFY(it != printers.end());
    QVERIFY2(it->driverName.startsWith(QLatin1String("Generic CUPS-PDF Printer")),
             qPrintable(it->driverName));
    QCOMPARE(it->port, QStringLiteral("cups-pdf:/"));
}

void TestPrinterQueue::selectingByDeviceName()
{
    PrinterLayer layer;
    QVERIFY(layer.selectPrinter(TestQueue));
    QCOMPARE(layer.deviceName(), TestQueue);
    QCOMPARE(layer.printer().printerName(), TestQueue);
    QVERIFY(layer.driverName().startsWith(QLatin1String("Generic CUPS-PDF Printer")));
    QCOMPARE(layer.port(), QStringLiteral("cups-pdf:/"));

    QVERIFY(!layer.selectPrinter(QStringLiteral("HytraceNoSuchPrinter")));
    QVERIFY(!layer.selectPrinter(QString()));
    QCOMPARE(layer.deviceName(), TestQueue);
}

void TestPrinterQueue::queuePaperSizes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("1 letter") << 1 << true;
    QTest::newRow("8 A3") << 8 << true;
    QTest::newRow("9 A4") << 9 << true;
    QTest::newRow("12 B4") << 12 << true;
    QTest::newRow("13 B5") << 13 << true;
    QTest::newRow("2 letter small: not on the queue") << 2 << false;
    QTest::newRow("10 A4 small: not on the queue") << 10 << false;
    QTest::newRow("15 quarto: not on the queue") << 15 << false;
}

void TestPrinterQueue::queuePaperSizes()
{
    QFETCH(int, code);
    QFETCH(bool, taken);
    PrinterLayer layer;
    QVERIFY(layer.selectPrinter(TestQueue));
    QVERIFY(layer.setPaperSize(11));
    QCOMPARE(layer.setPaperSize(code), taken);
    QCOMPARE(layer.paperSize(), taken ? code : 11);
}

void TestPrinterQueue::queueWithoutTrays_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("7 automatic") << 7 << true;
    QTest::newRow("1 upper tray") << 1 << false;
    QTest::newRow("4 manual") << 4 << false;
    QTest::newRow("14 cassette") << 14 << false;
}

void TestPrinterQueue::queueWithoutTrays()
{
    QFETCH(int, code);
    QFETCH(bool, taken);
    PrinterLayer layer;
    QVERIFY(layer.selectPrinter(TestQueue));
    QCOMPARE(layer.paperBin(), 7);
    QCOMPARE(layer.setPaperBin(code), taken);
    QCOMPARE(layer.paperBin(), taken ? code : 7);
}

QTEST_MAIN(TestPrinterQueue)
#include "tst_printerqueue.moc"
