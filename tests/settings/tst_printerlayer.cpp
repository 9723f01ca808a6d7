// SPDX-License-Identifier: GPL-3.0-or-later
// The printer layer on a PDF file: the paper size codes, copies, orientation and the print document.
#include "settings/printerlayer.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

class TestPrinterLayer : public QObject
{
    Q_OBJECT

private slots:
    void paperSizeCodes_data();
    void paperSizeCodes();
    void refusedPaperSizeCodes_data();
    void refusedPaperSizeCodes();
    void copiesAndOrientation_data();
    void copiesAndOrientation();
    void binsWithoutTrayName_data();
    void binsWithoutTrayName();
    void oneDocumentOneFile();
};

void TestPrinterLayer::paperSizeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::newRow("1 letter") << 1 << 215.9 << 279.4;
    QTest::newRow("2 letter small") << 2 << 215.9 << 279.4;
    QTest::newRow("3 tabloid") << 3 << 279.4 << 431.8;
    QTest::newRow("4 ledger") << 4 << 431.8 << 279.4;
    QTest::newRow("5 legal") << 5 << 215.9 << 355.6;
    QTest::newRow("6 statement") << 6 << 139.7 << 215.9;
    QTest::newRow("7 executive") << 7 << 184.15 << 266.7;
    QTest::newRow("8 A3") << 8 << 297.0 << 420.0;
    QTest::newRow("9 A4") << 9 << 210.0 << 297.0;
    QTest::newRow("10 A4 small") << 10 << 210.0 << 297.0;
    QTest::newRow("11 A5") << 11 << 148.0 << 210.0;
    QTest::newRow("12 B4") << 12 << 257.0 << 364.0;
    QTest::newRow("13 B5") << 13 << 182.0 << 257.0;
    QTest::newRow("14 folio") << 14 << 215.9 << 330.2;
    QTest::newRow("15 quarto") << 15 << 215.9 << 275.1;
}

void TestPrinterLayer::paperSizeCodes()
{
    QFETCH(int, code);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QTemporaryDir dir;
    PrinterLayer layer;
    layer.setOutputPdf(dir.filePath(QStringLiteral("p.pdf")));
    QVERIFY(layer.setPaperSize(code));
    QCOMPARE(layer.paperSize(), code);
    const QSizeF mm = layer.printer().pageLayout().pageSize().size(QPageSize::Millimeter);
    QVERIFY2(qAbs(mm.width() - widthMm) < 0.6 && qAbs(mm.height() - heightMm) < 0.6,
             qPrintable(QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height())));
}

void TestPrinterLayer::refusedPaperSizeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("custom 256") << 256;
    QTest::newRow("unknown 9999") << 9999;
}

void TestPrinterLayer::refusedPaperSizeCodes()
{
    QFETCH(int, code);
    QTemporaryDir dir;
    PrinterLayer layer;
    layer.setOutputPdf(dir.filePath(QStringLiteral("p.pdf")));
    QVERIFY(layer.setPaperSize(11));
    QVERIFY(!layer.setPaperSize(code));
    QCOMPARE(layer.paperSize(), 11);
}

void TestPrinterLayer::copiesAndOrientation_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("copiesTaken");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("orientationTaken");
    QTest::newRow("2 copies, landscape") << 2 << true << 2 << true;
    QTest::newRow("999 copies, portrait") << 999 << true << 1 << true;
    QTest::newRow("0 copies, orientation 0") << 0 << false << 0 << false;
    QTest::newRow("-3 copies, orientation 3") << -3 << false << 3 << false;
}

void TestPrinterLayer::copiesAndOrientation()
{
    QFETCH(int, copies);
    QFETCH(bool, copiesTaken);
    QFETCH(int, orientation);
    QFETCH(bool, orientationTaken);
    QTemporaryDir dir;
    PrinterLayer layer;
    layer.setOutputPdf(dir.filePath(QStringLiteral("p.pdf")));
    QVERIFY(layer.setCopies(3));
    QVERIFY(layer.setOrientation(2));
    QVERIFY(layer.setOrientation(1));
    QCOMPARE(layer.setCopies(copies), copiesTaken);
    QCOMPARE(layer.copies(), copiesTaken ? copies : 3);
    QCOMPARE(layer.setOrientation(orientation), orientationTaken);
    QCOMPARE(layer.orientation(), orientationTaken ? orientation : 1);
}

void TestPrinterLayer::binsWithoutTrayName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("7 automatic") << 7 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("6 envelope manual") << 6 << false;
    QTest::newRow("8 tractor") << 8 << false;
    QTest::newRow("12 no name") << 12 << false;
    QTest::newRow("13 no name") << 13 << false;
    QTest::newRow("99") << 99 << false;
}

void TestPrinterLayer::binsWithoutTrayName()
{
    QFETCH(int, code);
    QFETCH(bool, taken);
    PrinterLayer layer;
    const int before = layer.paperBin();
    QCOMPARE(layer.setPaperBin(code), taken);
    QCOMPARE(layer.paperBin(), taken ? code : before);
}

void TestPrinterLayer::oneDocumentOneFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    PrinterLayer layer;
    layer.setOutputPdf(path);
    QVERIFY(layer.setPaperSize(9));
    QVERIFY(!layer.documentOpen());
    QPainter *p = layer.painter();
    QVERIFY(p);
    QVERIFY(layer.documentOpen());
    QCOMPARE(layer.painter(), p); // the same document until it ends
    p->setFont(QFont(QStringLiteral("IPAMincho"), 14));
    p->drawText(QPointF(500, 500), QStringLiteral("簡易揚水試験"));
    layer.endDoc();
    QVERIFY(!layer.documentOpen());
    QVERIFY(QFile::exists(path));

    const TestSupport::ProgramRun text = TestSupport::PdfText(path);
    QVERIFY(text.finished);
    QVERIFY(QString::fromUtf8(text.out).contains(QStringLiteral("簡易揚水試験")));
    layer.endDoc(); // nothing open: nothing happens
}

QTEST_MAIN(TestPrinterLayer)
#include "tst_printerlayer.moc"
