// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: units and origin, text placement on one top line, pens and the kinds of
// surface.
#include "sheet/drawingsurface.h"
#include "tests/support/testsupport.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

class TestDrawingSurface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void facesResolveToTheIpaFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
        QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
        QTest::newRow("vertical gothic") << QStringLiteral("@ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    }
    void facesResolveToTheIpaFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        ImageSurface s(QSizeF(A4WidthMm, A4HeightMm), 96);
        s.FontName(name);
        QCOMPARE(QFontInfo(s.currentFont()).family(), family);
    }

    void millimetresStartAtTheDrawableCorner()
    {
        // 10 mm margins at 254 dpi: 10 pixels a millimetre.
        ImageSurface s(QSizeF(A4WidthMm, A4HeightMm), 254, QMarginsF(10, 20, 10, 10));
        s.ScaleMode(MillimetreUnits);
        s.ScaleLeft(-40);
        s.ScaleTop(-260);
        QCOMPARE(s.ScaleWidth(), 190.0);
        QCOMPARE(s.ScaleHeight(), 267.0);
        QCOMPARE(qRound(s.Width()), qRound(210 / 25.4 * 1440));
        QCOMPARE(qRound(s.Height()), qRound(297 / 25.4 * 1440));
        s.DrawWidth(3);
        s.Line(-40, -260, -30, -260); // along the drawable area's top edge: pixel row 200
        const QImage &img = s.image();
        QVERIFY(qGray(img.pixel(150, 200)) < 128);
        QVERIFY(qGray(img.pixel(150, 195)) > 200);
        QVERIFY(qGray(img.pixel(50, 200)) > 200); // the margin stays blank
    }

    void userScaleAndModeReset()
    {
        ImageSurface s(QSizeF(100, 200), 254);
        s.ScaleMode(MillimetreUnits);
        s.ScaleLeft(5);
        s.ScaleMode(TwipUnits);
        QCOMPARE(s.ScaleLeft(), 0.0);
        s.ScaleWidth(1000);
        s.ScaleHeight(500);
        QCOMPARE(s.ScaleMode(), UserUnits);
        QCOMPARE(s.ScaleWidth(), 1000.0);
        s.DrawWidth(4);
        s.Line(500, 250, 600, 250); // 50 mm across, 100 mm down
        const QImage &img = s.image();
        QVERIFY(qGray(img.pixel(520, 1000)) < 128);
    }

    void piecesContinueOnTheSameTopLine()
    {
        ImageSurface s(QSizeF(A4WidthMm, A4HeightMm), 300);
        s.setRecording(true);
        s.ScaleMode(MillimetreUnits);
        s.FontName(QStringLiteral("ＭＳ ゴシック"));
        s.FontSize(10.5);
        s.CurrentX(10);
        s.CurrentY(20);
        const double w = s.TextWidth(QStringLiteral("1.83 ×10"));
        s.Print(QStringLiteral("1.83 ×10"), DrawingSurface::KeepLine);
        QCOMPARE(s.CurrentX(), 10 + w);
        QCOMPARE(s.CurrentY(), 20.0);
        s.FontSize(7);
        s.Print(QStringLiteral("-3"), DrawingSurface::KeepLine);
        s.FontSize(10.5);
        const double h = s.TextHeight(QStringLiteral("A"));
        s.Print(QStringLiteral(" (cm/sec)"));
        QCOMPARE(s.CurrentX(), 0.0);
        QCOMPARE(s.CurrentY(), 20 + h);
        const QList<DrawnItem> &items = s.recorded();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1].text, QStringLiteral("-3"));
        QCOMPARE(items[1].y, 20.0); // same top: the exponent stands raised
        QCOMPARE(items[1].x, 10 + w);
        QVERIFY(items[1].y2 - items[1].y < h); // and smaller
        // 10.5 pt is 3.70 mm; the faces are one em high.
        QVERIFY(qAbs(h - 10.5 / 72 * 25.4) < 0.4);
    }

    void textWidthIsTheSameAtEveryResolution()
    {
        ImageSurface low(QSizeF(A4WidthMm, A4HeightMm), 96);
        ImageSurface high(QSizeF(A4WidthMm, A4HeightMm), 600);
        for (DrawingSurface *s :
             {static_cast<DrawingSurface *>(&low), static_cast<DrawingSurface *>(&high)}) {
            s->ScaleMode(MillimetreUnits);
            s->FontName(QStringLiteral("ＭＳ 明朝"));
            s->FontSize(20);
        }
        const QString title = QStringLiteral("簡 易 揚 水 試 験 結 果");
        // Screen pixels round the advances a little: within one and a half per cent.
        QVERIFY(qAbs(low.TextWidth(title) - high.TextWidth(title)) < 0.015 * high.TextWidth(title));
        // Full-width characters are one em wide: 8 of them and 7 half-width blanks at 20 pt.
        QVERIFY(qAbs(high.TextWidth(title) - 11.5 * 20 / 72.0 * 25.4) < 0.3);
    }

    void verticalFaceTakesATallCell()
    {
        ImageSurface s(QSizeF(A4WidthMm, A4HeightMm), 300);
        s.setRecording(true);
        s.ScaleMode(MillimetreUnits);
        s.FontName(QStringLiteral("ＭＳ ゴシック"));
        s.FontSize(8);
        const double w = s.TextWidth(QStringLiteral("簡"));
        s.FontName(QStringLiteral("@ＭＳ ゴシック"));
        s.CurrentX(5);
        s.CurrentY(50);
        s.Print(QStringLiteral("簡"), DrawingSurface::KeepLine);
        const DrawnItem &item = s.recorded().constLast();
        QCOMPARE(item.y2 - item.y, w);
        QCOMPARE(item.x2 - item.x, s.TextHeight());
        // Ink lies inside the cell.
        const QImage &img = s.image();
        const double px = 300 / 25.4;
        int dark = 0;
        for (int y = int(50 * px); y < int((50 + w) * px); ++y)
            for (int x = int(5 * px); x < int((5 + item.x2 - item.x) * px); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
    }

    void linesContinueFromTheEndPoint()
    {
        ImageSurface s(QSizeF(A4WidthMm, A4HeightMm), 96);
        s.setRecording(true);
        s.ScaleMode(MillimetreUnits);
        s.DrawWidth(0);
        QCOMPARE(s.DrawWidth(), 1);
        s.Line(0, 0, 0, 10);
        s.LineTo(20, 10, Qt::red);
        s.LineBox(30, 30, 40, 40);
        s.DrawStyle(DrawingSurface::DashDot);
        s.Circle(50, 50, 1, Qt::blue);
        const QList<DrawnItem> &items = s.recorded();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[1].x, 0.0);
        QCOMPARE(items[1].y, 10.0);
        QCOMPARE(items[1].color, QColor(Qt::red));
        QCOMPARE(items[2].kind, DrawnItem::Box);
        QCOMPARE(s.CurrentX(), 50.0);
        QCOMPARE(items[3].kind, DrawnItem::Circle);
        QCOMPARE(items[3].drawStyle, 3);
    }

    void clsClears()
    {
        ImageSurface s(QSize(100, 100), 96, 1, Qt::white);
        s.DrawWidth(10);
        s.Line(0, 0, 1440, 1440);
        QVERIFY(qGray(s.image().pixel(50, 50)) < 128);
        s.Cls();
        QVERIFY(qGray(s.image().pixel(50, 50)) > 250);
    }

    void pdfCarriesSearchableText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        {
            PdfSurface s(path);
            s.ScaleMode(MillimetreUnits);
            s.FontName(QStringLiteral("ＭＳ 明朝"));
            s.FontSize(20);
            s.CurrentX(50);
            s.CurrentY(20);
            s.Print(QStringLiteral("簡 易 揚 水 試 験 結 果"));
            s.EndDoc();
            QCOMPARE(s.pagesEnded(), 1);
        }
        const TestSupport::ProgramRun text = TestSupport::PdfText(path);
        if (!text.started) QSKIP("pdftotext is not installed");
        QVERIFY(text.finished);
        QVERIFY(QString::fromUtf8(text.out).contains(QStringLiteral("簡 易 揚 水 試 験 結 果")));
        const TestSupport::ProgramRun fonts = TestSupport::RunProgram(QStringLiteral("pdffonts"), {path});
        if (fonts.started) {
            QVERIFY(fonts.finished);
            QVERIFY(QString::fromUtf8(fonts.out).contains(QStringLiteral("IPAMincho")));
        }
    }
};

QTEST_MAIN(TestDrawingSurface)
#include "tst_drawingsurface.moc"
