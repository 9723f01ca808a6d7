// SPDX-License-Identifier: GPL-3.0-or-later
// The printer layer on the CUPS test queue (cups-pdf): the installed printers and what the queue takes.
#include "settings/printerchoice.h"
#include "settings/printerlayer.h"
#include "tests/settings/cupstestqueue.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTransform>
#include <QUuid>
#include <QtTest>

namespace {
QString runTool(const QString &tool, const QStringList &args)
{
    return QString::fromUtf8(TestSupport::RunProgram(tool, args).out);
}

// The box of the dark pixels of the PDF's first page rendered at 50 dpi, turned a quarter to the left
// when asked.
QRect inkBox(const QString &pdf, const QString &folder, bool turnLeft = false)
{
    const QString prefix = folder + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    QImage image(prefix + QStringLiteral(".png"));
    if (turnLeft) image = image.transformed(QTransform().rotate(-90));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// One page with Japanese text, as the data sheet prints its heading.
void drawTestPage(PrinterLayer &layer)
{
    QPainter *p = layer.painter();
    QVERIFY(p);
    p->setFont(QFont(QStringLiteral("IPAMincho"), 16));
    p->drawText(QPointF(1200, 1200), QStringLiteral("簡易揚水試験 データシート"));
    layer.endDoc();
}

// The printer in use when the program follows the system's default printer.
QString systemDefaultPrinter()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? QPrinterInfo::availablePrinterNames().value(0) : name;
}
} // namespace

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
    void printsTheSavedChoice_data();
    void printsTheSavedChoice();
    void savedPrinterNotInstalled_data();
    void savedPrinterNotInstalled();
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

void TestPrinterQueue::printsTheSavedChoice_data()
{
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it
    // A landscape page prints on the upright sheet, turned a quarter to the left.
    QTest::newRow("A4 portrait, 2 copies") << 9 << 2 << 1 << "595 x 842 pts (A4)";
    QTest::newRow("A3 landscape, 1 copy") << 8 << 1 << 2 << "842 x 1191 pts (A3)";
}

void TestPrinterQueue::printsTheSavedChoice()
{
    QFETCH(int, paperSize);
    QFETCH(int, copies);
    QFETCH(int, orientation);
    QFETCH(QString, pageSize);
    PrinterLayer layer;
    Session s;
    s.printer = {TestQueue, int16_t(paperSize), 7, int16_t(copies), int16_t(orientation)};
    s.PrinterApplyPending = true;
    ApplyPrinterSetup(s, layer);
    QCOMPARE(layer.deviceName(), TestQueue);
    QCOMPARE(layer.paperSize(), paperSize);
    QCOMPARE(layer.copies(), copies);
    QCOMPARE(layer.orientation(), orientation);

    const QString title =
        QStringLiteral("hytrace-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    layer.setDocName(title);
    drawTestPage(layer);

    CupsJob job;
    auto findJob = [&] {
        for (const CupsJob &j : JobsOf(TestQueue))
            if (j.title == title) job = j;
        return job.id != 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findJob(), 30000);
    QCOMPARE(qMax(job.copies, 1), copies); // one copy is the default a job need not name
    QString pdf;
    QTRY_VERIFY_WITH_TIMEOUT(!(pdf = CupsPdfFileOfJob(job.id)).isEmpty(), 60000);
    const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
    // cups-pdf writes the file while the job runs: wait for the finished job before reading it.
    QTRY_VERIFY_WITH_TIMEOUT(findJob() && job.completed, 60000);

    // The page in its size and copies, the text where the same drawing puts it in a PDF file of our own
    // (the queue's ghostscript keeps the glyphs as pictures, so the text is compared by its ink).
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QStringLiteral("Page size:       ") + pageSize), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(copies))),
             qPrintable(info));
    QTemporaryDir dir;
    PrinterLayer own;
    own.setOutputPdf(dir.filePath(QStringLiteral("own.pdf")));
    QVERIFY(own.setPaperSize(paperSize));
    QVERIFY(own.setOrientation(orientation));
    drawTestPage(own);
    const QRect printed = inkBox(pdf, dir.path());
    const QRect expected = inkBox(dir.filePath(QStringLiteral("own.pdf")), dir.path(), orientation == 2);
    QVERIFY(qMax(expected.width(), expected.height()) > 100);
    QVERIFY2(qAbs(printed.left() - expected.left()) <= 2 && qAbs(printed.top() - expected.top()) <= 2 &&
                 qAbs(printed.right() - expected.right()) <= 2 &&
                 qAbs(printed.bottom() - expected.bottom()) <= 2,
             qPrintable(QStringLiteral("printed %1,%2 %3x%4, expected %5,%6 %7x%8 (%9)")
                            .arg(printed.x())
                            .arg(printed.y())
                            .arg(printed.width())
                            .arg(printed.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())
                            .arg(pdf)));
}

void TestPrinterQueue::savedPrinterNotInstalled_data()
{
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<int>("paperBin");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("sizeTaken");
    QTest::newRow("A3, upper tray, 3 copies, landscape") << 8 << 1 << 3 << 2 << true;
    QTest::newRow("A4 small, automatic, 1 copy, portrait") << 10 << 7 << 1 << 1 << false;
}

void TestPrinterQueue::savedPrinterNotInstalled()
{
    QFETCH(int, paperSize);
    QFETCH(int, paperBin);
    QFETCH(int, copies);
    QFETCH(int, orientation);
    QFETCH(bool, sizeTaken);
    if (systemDefaultPrinter() != TestQueue)
        QSKIP("the values expected are those of the test queue, and it is not the system's default printer");
    PrinterLayer layer;
    layer.followDefaultPrinter();
    const int sizeBefore = layer.paperSize();
    Session s;
    s.printer = {QStringLiteral("HytraceNoSuchPrinter"), int16_t(paperSize), int16_t(paperBin),
                 int16_t(copies), int16_t(orientation)};
    s.PrinterApplyPending = true;
    ApplyPrinterSetup(s, layer);
    QCOMPARE(layer.deviceName(), systemDefaultPrinter());
    QCOMPARE(layer.printer().printerName(), systemDefaultPrinter());
    QCOMPARE(layer.paperSize(), sizeTaken ? paperSize : sizeBefore);
    QCOMPARE(layer.paperBin(), 7); // the queue has no trays: it chooses by itself
    QCOMPARE(layer.copies(), copies);
    QCOMPARE(layer.orientation(), orientation);
}

QTEST_MAIN(TestPrinterQueue)
#include "tst_printerqueue.moc"
