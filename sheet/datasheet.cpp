#include "datasheet.h"

#include "drawingsurface.h"
#include "graphscale.h"
#include "numbers.h"
#include "sheetmath.h"
#include "textfit.h"

#include <algorithm>
#include <array>
#include <cmath>

using SheetMath::quotient;
using SheetMath::single;

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// Sheet geometry from the sheet origin (-20, -247).
constexpr std::array<double, 6> ColumnX{-20, 0, 3, 25, 73, 153};
constexpr std::array<double, 6> RowY{-247, -237, -212, -207, -127, 15};

double rowCentre(int r)
{
    return -204.5 + 5 * r;
}

// The placement words of the sheet: page millimetres times the surface scale, text extents measured by
// the surface on that text in the current font.
class Sheet
{
public:
    Sheet(DrawingSurface &surface, double scale) : s(surface), k(scale) {}

    void font(const QString &name, double points)
    {
        s.FontName(name);
        s.FontSize(points * k);
    }
    void size(double points) { s.FontSize(points * k); }

    void centred(const QString &text, double x, double y,
                 DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        s.CurrentX(k * x - s.TextWidth(text) / 2);
        s.CurrentY(k * y - s.TextHeight(text) / 2);
        s.Print(text, end);
    }
    // Left at x on y.
    void left(const QString &text, double x, double y, DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        s.CurrentX(k * x);
        s.CurrentY(k * y - s.TextHeight(text) / 2);
        s.Print(text, end);
    }
    void leftTop(const QString &text, double x, double top,
                 DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        s.CurrentX(k * x);
        s.CurrentY(k * top);
        s.Print(text, end);
    }
    void right(const QString &text, double x, double y,
               DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        s.CurrentX(k * x - s.TextWidth(text));
        s.CurrentY(k * y - s.TextHeight(text) / 2);
        s.Print(text, end);
    }
    void rightTop(const QString &text, double x, double top,
                  DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        s.CurrentX(k * x - s.TextWidth(text));
        s.CurrentY(k * top);
        s.Print(text, end);
    }
    void centredTop(const QString &text, double x, double top)
    {
        s.CurrentX(k * x - s.TextWidth(text) / 2);
        s.CurrentY(k * top);
        s.Print(text);
    }
    void then(const QString &text, DrawingSurface::PrintEnd end = DrawingSurface::KeepLine)
    {
        s.Print(text, end);
    }

    void pen(int width, int style = DrawingSurface::Solid)
    {
        s.DrawWidth(width);
        s.DrawStyle(style);
    }
    void line(double x1, double y1, double x2, double y2) { s.Line(k * x1, k * y1, k * x2, k * y2); }
    void line(double x1, double y1, double x2, double y2, const QColor &c)
    {
        s.Line(k * x1, k * y1, k * x2, k * y2, c);
    }
    void lineTo(double x2, double y2) { s.LineTo(k * x2, k * y2); }
    void box(double x1, double y1, double x2, double y2, const QColor &c)
    {
        s.LineBox(k * x1, k * y1, k * x2, k * y2, c);
    }
    void circle(double x, double y, double r, const QColor &c) { s.Circle(k * x, k * y, k * r, c); }

    bool fits(const QString &text, double widthMm) const { return s.TextWidth(text) <= widthMm * k; }

    // The text cut at its end, with "…", to the width at the current size.
    QString cut(const QString &text, double widthMm) const
    {
        return CutToWidth(text, widthMm * k, [this](const QString &t) { return s.TextWidth(t); });
    }

    // The first of the forms that fits the width at the given size; else the last (shortest) form at
    // the largest half-point size down to 4 pt at which it fits; else that form cut at 4 pt. Sets the
    // size the text is to be printed at.
    QString fit(const QStringList &forms, double widthMm, double points)
    {
        size(points);
        for (const QString &form : forms)
            if (fits(form, widthMm)) return form;
        const QString &last = forms.constLast();
        for (double pt = points - 0.5; pt >= 4; pt -= 0.5) {
            size(pt);
            if (fits(last, widthMm)) return last;
        }
        return cut(last, widthMm);
    }

    // A value in a cell: its masked form, else its plain number form (3.4E+38), as fit() places them.
    QString cell(float value, Mask mask, double widthMm, double points)
    {
        if (!std::isfinite(value)) return QStringLiteral("－"); // beyond a single-precision number
        return fit({FormatMask(value, mask), FormatFileNumber(value)}, widthMm, points);
    }

    DrawingSurface &s;
    const double k;
};

QString two(float v)
{
    return FormatMask(v, Mask::D2);
}
QString three(float v)
{
    return FormatMask(v, Mask::D3);
}

class DataSheetDrawing
{
public:
    explicit DataSheetDrawing(const DataSheetContext &c)
        : ctx(c), t(c.test), a(c.analysis), pen(c.lineWidthInUse), p(c.surface, c.surfaceScale)
    {
    }

    void run()
    {
        DrawingSurface &s = ctx.surface;
        const double k = ctx.surfaceScale;
        // Millimetres with the drawable area's corner at (-40, -260).
        s.ScaleMode(MillimetreUnits);
        s.ScaleTop(-260 * k);
        s.ScaleLeft(-40 * k);
        s.ForeColor(Qt::black);
        s.DrawStyle(DrawingSurface::Solid);

        title();
        heading();
        captions();
        rateTable();
        averageBlock();
        recoveryTable();
        averageRateLine();
        conductivityBlock();
        graphBackground();
        if (anyIgnored) {
            p.font(Gothic, 8);
            p.rightTop(QStringLiteral("注）*を付した値は解析に使用しない"), 149, -103.5);
        }
        leftOffNote();
        p.font(Mincho, 8);
        p.rightTop(ctx.ownerLine, 150, 16);
        p.size(10.5);
        frameLines();
        notesBox();
        graphData();
        s.FontName(Mincho);
    }

private:
    void title()
    {
        p.font(Mincho, 20);
        p.centred(QStringLiteral("簡 易 揚 水 試 験 結 果"), 66.5, -242);
    }

    void heading()
    {
        p.font(Mincho, 10.5);
        p.centred(QStringLiteral("調 査 件 名"), -8.5, -234.5);
        p.centred(QStringLiteral("地 点 番 号"), -8.5, -229.5);
        p.centred(QStringLiteral("試 験 区 間"), -8.5, -224.5);
        p.centred(QStringLiteral("初 期 水 位"), -8.5, -219.5);
        p.centred(QStringLiteral("平 衡 水 位"), -8.5, -214.5);

        // The names start 3 mm right of the label column and keep 1 mm clear of the frame (153) and of
        // the notes box's line (73).
        p.s.FontName(Gothic);
        p.left(fitted(t.SurveyName, 153 - 1 - 6), 6, -234.5);
        p.left(fitted(t.BoreholeNo, 73 - 1 - 6), 6, -229.5);

        // The depths and levels end at 23; the rest of the interval line keeps clear of the line at 73.
        p.size(10.5);
        const QString gl = QStringLiteral("GL- ");
        p.left(gl, 6, -224.5, DrawingSurface::KeepLine);
        const double depthRoom = 23 - 6 - p.s.TextWidth(gl) / p.k;
        rightOnLine(p.cell(t.DepthTop, Mask::D2, depthRoom, 10.5), 23, -224.5);
        const float length = std::fabs(t.DepthBottom - t.DepthTop) * 100.0f;
        const QString lengthText =
            std::isfinite(length) ? FormatMask(length, Mask::D1) : QStringLiteral("－");
        const QString open = QStringLiteral("ｍ～ ");
        auto close = [](const QString &l) { return QStringLiteral("ｍ (L=") + l + QStringLiteral("cm)"); };
        const QString masked = open + two(t.DepthBottom) + close(lengthText);
        const QString shown =
            p.fit({masked, open + FormatFileNumber(t.DepthBottom) +
                               close(std::isfinite(length) ? FormatFileNumber(length) : lengthText)},
                  72 - 23, 10.5);
        if (shown == masked) {
            p.then(open);
            p.then(two(t.DepthBottom));
            p.then(close(lengthText), DrawingSurface::NewLine);
        } else {
            p.then(shown, DrawingSurface::NewLine);
        }

        level(t.InitialLevel, -219.5);
        level(t.StableLevel, -214.5);
        p.size(10.5);
    }

    void level(float value, double y)
    {
        p.size(10.5);
        const QString gl = QStringLiteral("GL-");
        p.left(gl, 6, y, DrawingSurface::KeepLine);
        rightOnLine(p.cell(value, Mask::D2, 23 - 6 - p.s.TextWidth(gl) / p.k, 10.5), 23, y);
        p.then(QStringLiteral("ｍ"), DrawingSurface::NewLine);
    }

    // A heading value right-aligned at x on y, at the size set for it; the pieces that follow go on at
    // 10.5 pt on the line's top.
    void rightOnLine(const QString &text, double x, double y)
    {
        const double top = p.s.CurrentY();
        p.right(text, x, y, DrawingSurface::KeepLine);
        p.size(10.5);
        p.s.CurrentY(top);
    }

    // The first size from 10.5 pt down in steps of 0.1 pt (single precision, at least 4 pt) at which the
    // text fits the width; a text too wide even at the last size tried is cut there.
    QString fitted(const QString &text, double widthMm)
    {
        for (float size = 10.5f; size >= 4.0f; size -= 0.1f) {
            p.size(size);
            if (p.fits(text, widthMm)) return text;
        }
        return p.cut(text, widthMm);
    }

    void captions()
    {
        const QString word = VolumeWord(t.TestKind);
        const QString stem = word.left(2);
        p.font(Mincho, 9);
        p.centred(stem + QStringLiteral("時間"), -8.5, -208.5);
        p.centred(ElapsedLabel(t.Method), -8.5, -204);
        p.centred(word, 14, -208.5);
        p.centred(QStringLiteral("Q (l)"), 14, -204);
        for (int b = 0; b <= 1; ++b) {
            const double x0 = 25 + 64 * b;
            p.centred(stem + QStringLiteral("開始"), x0 + 8, -210);
            p.centred(QStringLiteral("後の時間"), x0 + 8, -207);
            p.centred(ElapsedLabel(t.Method), x0 + 8, -204);
            p.centred(stem + QStringLiteral("停止"), x0 + 24, -210);
            p.centred(QStringLiteral("後の時間"), x0 + 24, -207);
            p.centred(SinceStopLabel(t.Method), x0 + 24, -204);
            p.centred(QStringLiteral("測定水位"), x0 + 40, -208.5);
            p.centred(QStringLiteral("WL(m)"), x0 + 40, -204);
            p.centred(QStringLiteral("初期水位"), x0 + 56, -210);
            p.centred(QStringLiteral("と の 差"), x0 + 56, -207);
            p.centred(QStringLiteral("s'(m)"), x0 + 56, -204);
        }
    }

    // Rate rows above the average block: ten intervals and the total; the total is the sum over every
    // interval, shown or not.
    static constexpr int RateRowsShown = 10;
    // Two blocks of fifteen readings.
    static constexpr int ReadingsShown = 30;

    void rateTable()
    {
        p.font(Gothic, 10.5);
        const int shown = std::min(t.RateRowCount, RateRowsShown);
        for (int r = 1; r <= shown + 1; ++r) {
            const double y = rowCentre(r);
            if (r <= shown) {
                const auto rr = static_cast<size_t>(r);
                p.right(p.cell(t.RateTime[rr - 1], Mask::Whole, 7.5, 10.5), -12, y);
                p.size(10.5);
                p.centred(QStringLiteral("～"), -8.5, y);
                p.right(p.cell(t.RateTime[rr], Mask::Whole, 6, 10.5), -1, y);
                p.right(p.cell(t.RateVolume[rr], Mask::D3, 17.5, 10.5), 21, y);
            } else {
                p.size(10.5);
                p.centred(QStringLiteral("合　計"), -8.5, y);
                p.right(p.cell(a.TotalVolume, Mask::D3, 17.5, 10.5), 21, y);
            }
            p.size(10.5);
        }
    }

    float meanRate() const
    {
        return single(quotient(a.TotalVolume, t.RateTime[static_cast<size_t>(t.RateRowCount)]));
    }

    void averageBlock()
    {
        const QString word = VolumeWord(t.TestKind);
        p.left(QStringLiteral("平均") + word, -17, -144.5);
        const float mean = meanRate();
        p.right(p.cell(mean, Mask::D3, 26.5, 10.5), 7, -139.5, DrawingSurface::KeepLine);
        p.size(10.5);
        p.then(QStringLiteral("(l/min)"), DrawingSurface::NewLine);
        p.left(QStringLiteral("１ｍ換算") + word, -17, -134.5);
        // An interval of no length has no rate per metre; the sheet goes on to say why it cannot be
        // analysed.
        const float length = std::fabs(t.DepthBottom - t.DepthTop);
        const QString perMetre =
            length == 0 ? QStringLiteral("－") : p.cell(single(quotient(mean, length)), Mask::D3, 26.5, 10.5);
        p.right(perMetre, 7, -129.5, DrawingSurface::KeepLine);
        p.size(10.5);
        p.then(QStringLiteral("(l/min/m)"), DrawingSurface::NewLine);
    }

    // Each value ends 2.5 mm left of its column's right line and keeps 0.5 mm clear of the left one.
    void recoveryTable()
    {
        const float pumpEnd = t.RateTime[static_cast<size_t>(t.RateRowCount)];
        const int shown = std::min(t.RecRowCount, ReadingsShown);
        for (int i = 1; i <= shown; ++i) {
            const auto ii = static_cast<size_t>(i);
            const int r = ((i - 1) % 15) + 1;
            const int b = (i - 1) / 15;
            const double x0 = 25 + 64 * b;
            const double y = rowCentre(r);
            p.right(p.cell(pumpEnd + t.RecTime[ii], Mask::D2, 13, 10.5), x0 + 13.5, y);
            p.right(p.cell(t.RecTime[ii], Mask::D2, 13, 10.5), x0 + 29.5, y);
            p.right(p.cell(t.RecLevel[ii], Mask::D3, 13, 10.5), x0 + 45.5, y);
            const QString residual = p.cell(std::fabs(t.RecLevel[ii] - t.InitialLevel), Mask::D3, 13, 10.5);
            if (t.isIgnored(ii)) {
                p.right(residual, x0 + 61.5, y, DrawingSurface::KeepLine);
                p.size(10.5);
                p.then(QStringLiteral("*"), DrawingSurface::NewLine);
                anyIgnored = true;
            } else {
                p.right(residual, x0 + 61.5, y);
            }
            p.size(10.5);
        }
        rateRowsLeftOff = std::max(0, t.RateRowCount - RateRowsShown);
        readingsLeftOff = std::max(0, t.RecRowCount - ReadingsShown);
    }

    // Under the graph, inside the frame: how many rows the tables had no room for.
    void leftOffNote()
    {
        if (rateRowsLeftOff == 0 && readingsLeftOff == 0) return;
        QStringList parts;
        if (rateRowsLeftOff > 0)
            parts << VolumeWord(t.TestKind) + QStringLiteral("の %1 行").arg(rateRowsLeftOff);
        if (readingsLeftOff > 0) parts << QStringLiteral("回復測定の %1 行").arg(readingsLeftOff);
        p.font(Gothic, 8);
        p.leftTop(QStringLiteral("注）") + parts.join(QStringLiteral("と")) +
                      QStringLiteral("は表に入らないため省略（解析には使用）"),
                  -18, 10.5);
    }

    void averageRateLine()
    {
        p.font(Gothic, 10.5);
        mean = meanRate();
        p.left(QStringLiteral("平均") + VolumeWord(t.TestKind), 0, -121);
        // Up to the rate in cm3/s at 82.
        auto line = [](const QString &q) {
            return QStringLiteral("Ｑ =   ") + q + QStringLiteral(" (l/min) ");
        };
        p.left(p.fit({line(three(mean)), line(FormatFileNumber(mean))}, 82 - 34 - 1, 10.5), 34, -121);
        p.size(10.5);
    }

    // Why the test cannot be analysed: an interval whose end is not below its start, else the rate.
    QString reason() const
    {
        if (!(t.DepthBottom > t.DepthTop)) return QStringLiteral("試験区間が不正のため解析不能");
        const bool large = mean >= 2;
        if (!t.isInjection())
            return large ? QStringLiteral("揚水量が多量のため解析不能")
                         : QStringLiteral("揚水量が極少のため解析不能");
        return large ? QStringLiteral("注入量が多量のため解析不能")
                     : QStringLiteral("注入量が極少のため解析不能");
    }

    void conductivityBlock()
    {
        if (!t.analysisImpossible()) FitRecovery(t, a);
        if (t.analysisImpossible()) {
            p.left(reason(), 30, -112);
            return;
        }
        // The rate in cm3/s with its unit, up to the frame.
        p.size(7);
        const double cube = p.s.TextWidth(QStringLiteral("3")) / p.k;
        p.size(10.5);
        const double room = 152 - 82 - cube - p.s.TextWidth(QStringLiteral("/sec)")) / p.k;
        auto rate = [](const QString &q) { return QStringLiteral("=   ") + q + QStringLiteral(" (cm"); };
        p.left(p.fit({rate(two(a.RateCm3s)), rate(FormatFileNumber(a.RateCm3s))}, room, 10.5), 82, -121,
               DrawingSurface::KeepLine);
        p.size(7);
        p.then(QStringLiteral("3"));
        p.size(10.5);
        p.then(QStringLiteral("/sec)"), DrawingSurface::NewLine);

        p.left(QStringLiteral("透水係数"), 0, -113, DrawingSurface::KeepLine);
        p.s.CurrentX(p.k * 34);
        p.then(QStringLiteral("ｋ ="));
        p.s.CurrentX(p.k * 82);
        p.then(QStringLiteral("="), DrawingSurface::NewLine);

        fraction(QStringLiteral("2.3 × Q"), QStringLiteral("4×π×L×Δs'"), 60);
        // The second fraction between the "=" at 82 and the frame: 56 mm about its centre.
        const float deltaS = std::fabs(a.DeltaS);
        auto denominator = [](const QString &l, const QString &ds) {
            return QStringLiteral("4･π × ") + l + QStringLiteral(" × ") + ds;
        };
        const QString top = p.fit({QStringLiteral("2.3 × ") + two(a.RateCm3s),
                                   QStringLiteral("2.3 × ") + FormatFileNumber(a.RateCm3s)},
                                  56, 10.5);
        const double topSize = p.s.FontSize();
        const QString bottom =
            p.fit({denominator(FormatMask(a.IntervalLengthCm, Mask::D1), FormatMask(deltaS, Mask::D1)),
                   denominator(FormatFileNumber(a.IntervalLengthCm), FormatFileNumber(deltaS))},
                  56, 10.5);
        const double bottomSize = p.s.FontSize();
        fraction(top, bottom, 112, topSize, bottomSize);
        p.size(10.5);
        p.pen(pen[2]);
        p.line(45, -113, 75, -113);
        p.line(89, -113, 135, -113);

        p.left(QStringLiteral("　 =  ") + t.KMantissaText + QStringLiteral(" ×10"), 34, -105,
               DrawingSurface::KeepLine);
        p.size(7);
        p.then(t.KExponentText);
        p.size(10.5);
        p.then(QStringLiteral("   (cm/sec)"), DrawingSurface::NewLine);
    }

    // Sizes are surface font sizes, 0 for the size in use.
    void fraction(const QString &numerator, const QString &denominator, double x, double numeratorSize = 0,
                  double denominatorSize = 0)
    {
        DrawingSurface &s = p.s;
        if (numeratorSize > 0) s.FontSize(numeratorSize);
        s.CurrentX(p.k * x - s.TextWidth(numerator) / 2);
        s.CurrentY(p.k * -113 - 1.1 * s.TextHeight(numerator));
        s.Print(numerator);
        if (denominatorSize > 0) s.FontSize(denominatorSize);
        s.CurrentX(p.k * x - s.TextWidth(denominator) / 2);
        s.CurrentY(p.k * -113 + 0.1 * s.TextHeight(denominator));
        s.Print(denominator);
    }

    void graphBackground()
    {
        g = ComputeGraphScale(t, a, ctx.settings.keepsDeltaSInGraph());

        // The vertical axis title.
        p.font(Mincho, 10.5);
        const std::array<std::pair<const char16_t *, double>, 8> pieces{{{u"初", -85},
                                                                         {u"期", -80},
                                                                         {u"水", -75},
                                                                         {u"位", -70},
                                                                         {u"と", -65},
                                                                         {u"の", -60},
                                                                         {u"差", -55},
                                                                         {u"s'", -35}}};
        for (const auto &[text, top] : pieces)
            p.leftTop(QString::fromUtf16(text), -15, top);
        p.leftTop(QStringLiteral("(m)"), -16, -25);

        // Frame and grid.
        const QColor grid = PaletteColor(ctx.settings.GraphColor[1]);
        p.pen(pen[2]);
        p.box(0, 0, 150, -100, grid);
        p.pen(pen[1]);
        for (int i = 1; i <= 9; ++i)
            p.line(0, -10 * i, 150, -10 * i, grid);
        const int low = static_cast<int>(g.DecadeLow);
        const int high = static_cast<int>(g.DecadeHigh);
        for (int e = low; e <= high - 1; ++e) {
            for (int n = 1; n <= 9; ++n) {
                const double x = g.MmPerDecade * (e + std::log10(n) - g.DecadeLow);
                p.line(x, 0, x, -100, grid);
            }
        }

        // Horizontal tick labels.
        p.font(Gothic, 9);
        tickLabels(low, high);

        // Horizontal axis title.
        p.font(Mincho, 10.5);
        p.centredTop(AbscissaTitle(t.Method), 75, 6);

        // Vertical tick labels.
        p.font(Gothic, 9);
        for (float f = 0; f <= 1.1f; f += 0.2f)
            p.rightTop(FormatMask(f * g.ResidualScaleMax, Mask::D1), -2, -100.0 * f - 2);
    }

    // The labels 1 and 5 of every power of ten and the power at the right edge, centred on their grid
    // lines. On a graph of so many powers that they would touch, the fives go first, then every second,
    // third ... power keeps its label, counted from the right edge, whose label always stands.
    void tickLabels(int low, int high)
    {
        struct Tick
        {
            QString text;
            double x, left, right;
            bool decade;
            int power;
        };
        QList<Tick> ticks;
        auto add = [&](int e, int n) {
            const float value = single(n * std::pow(10.0, e));
            QString text;
            if (value >= 1e7f || value < 0.01f)
                text = FormatFileNumber(value);
            else
                text = FormatMask(value, value >= 1 ? Mask::Whole : value >= 0.1f ? Mask::D1 : Mask::D2);
            const double half = p.s.TextWidth(text) / p.k / 2;
            double x = e == high ? 150.0 : g.MmPerDecade * (e + std::log10(n) - g.DecadeLow);
            x = std::min(x, 152.5 - half); // a long label at the right edge stays inside the frame
            ticks.append({text, x, x - half, x + half, n == 1, e});
        };
        for (int e = low; e <= high - 1; ++e) {
            add(e, 1);
            add(e, 5);
        }
        add(high, 1);

        auto apart = [](const QList<Tick> &shown) {
            for (qsizetype i = 1; i < shown.size(); ++i)
                if (shown[i].left < shown[i - 1].right + 1) return false;
            return true;
        };
        QList<Tick> shown = ticks;
        if (!apart(shown)) {
            QList<Tick> decades;
            for (const Tick &tick : ticks)
                if (tick.decade) decades << tick;
            for (int every = 1; every <= high - low; ++every) {
                shown.clear();
                for (const Tick &tick : decades)
                    if ((high - tick.power) % every == 0) shown << tick;
                if (apart(shown)) break;
            }
        }
        for (const Tick &tick : shown)
            p.centredTop(tick.text, tick.x, 2);
    }

    void frameLines()
    {
        p.s.ForeColor(Qt::black);
        p.pen(pen[3]);
        p.line(ColumnX[0], RowY[0], ColumnX[0], RowY[5]);
        p.lineTo(ColumnX[5], RowY[5]);
        p.lineTo(ColumnX[5], RowY[0]);
        p.lineTo(ColumnX[0], RowY[0]);

        p.pen(pen[2]);
        for (const double y : {-237.0, -212.0, -127.0, -232.0, -202.0})
            p.line(-20, y, 153, y);
        for (const double y : {-227.0, -222.0, -217.0})
            p.line(-20, y, 73, y);
        p.line(3, -237, 3, -212);
        p.line(73, -232, 73, -212);
        p.line(25, -212, 25, -127);

        p.pen(1, DrawingSurface::Dotted);
        for (int i = 2; i <= 12; ++i)
            p.line(-20, -207 + 5 * i, 153, -207 + 5 * i);
        for (int i = 13; i <= 15; ++i)
            p.line(25, -207 + 5 * i, 153, -207 + 5 * i);

        p.pen(pen[1]);
        p.line(3, -212, 3, -147);
        for (int i = 1; i <= 7; ++i) {
            p.pen(i == 4 ? pen[2] : pen[1]);
            p.line(25 + 16 * i, -212, 25 + 16 * i, -127);
        }
    }

    void notesBox()
    {
        DrawingSurface &s = p.s;
        const double k = p.k;
        p.font(Gothic, 10);
        s.CurrentX(k * 75);
        s.CurrentY(k * -231.5);
        const QString &notes = t.Notes;
        for (qsizetype i = 0; i < notes.size(); ++i) {
            if (notes[i] == u'\r' && i + 1 < notes.size() && notes[i + 1] == u'\n') {
                ++i;
                s.CurrentX(k * 75);
                s.CurrentY(s.CurrentY() + k * 3.9);
                continue;
            }
            if (s.CurrentX() > k * 149) {
                s.CurrentX(k * 75);
                s.CurrentY(s.CurrentY() + k * 3.9);
            }
            if (s.CurrentY() > k * -215.4) break;
            s.Print(QString(notes[i]), DrawingSurface::KeepLine);
        }
    }

    void graphData()
    {
        // Every reading, ignored ones included.
        p.pen(pen[2]);
        const QColor points = PaletteColor(ctx.settings.GraphColor[2]);
        for (int i = 1; i <= t.RecRowCount; ++i) {
            const auto ii = static_cast<size_t>(i);
            const double x = g.xOf(a.RecAbscissa[ii]), y = g.yOf(a.RecResidual[ii]);
            // A point outside the graph is drawn where it falls, but only on the paper: one far off it
            // (a value of 3.4E+38) could not be seen and would not even make a valid page.
            if (x < -40 || x > 170 || y < -260 || y > 40) continue;
            p.circle(x, y, 1, points);
        }
        if (!g.hasLine) return;

        // The fitted line.
        const double smax = g.ResidualScaleMax;
        p.pen(1, DrawingSurface::DashDot);
        p.line(g.MmPerDecade * g.LineStartOffset, -100 * g.LineStartLevel / smax,
               g.MmPerDecade * g.LineEndOffset, -100 * g.LineEndLevel / smax,
               PaletteColor(ctx.settings.GraphColor[3]));

        // The marker, solid black; its upright leg stops at the top edge.
        p.s.ForeColor(Qt::black);
        float levelEnd = g.MarkerLevelEnd;
        if (levelEnd > g.ResidualScaleMax) levelEnd = g.ResidualScaleMax;
        p.pen(pen[4]);
        const double xStart = g.MmPerDecade * g.MarkerStart;
        const double xEnd = g.MmPerDecade * g.MarkerEnd;
        const double yStart = -100 * g.MarkerLevelStart / smax;
        p.line(xStart, yStart, xEnd, yStart);
        p.line(xEnd, yStart, xEnd, -100 * levelEnd / smax);

        // The label, in the notes box's font, right of the upright leg; left of it where it would cross
        // the graph's right edge; always inside the graph.
        const QString label =
            QStringLiteral("Δs'= ") + FormatMask(std::fabs(a.DeltaS), Mask::D1) + QStringLiteral("cm");
        const double width = p.s.TextWidth(label) / p.k;
        const double height = p.s.TextHeight(label) / p.k;
        double labelX = std::min(xEnd + 1, 132.0);
        if (labelX + width > 149) labelX = xEnd - 1 - width;
        labelX = std::clamp(labelX, 1.0, std::max(1.0, 149 - width));
        double labelTop = -(100 * (2.0 * g.MarkerLevelStart + levelEnd) / 3 + 2) / smax;
        labelTop = std::clamp(labelTop, -99.0, std::max(-99.0, -1 - height));
        p.leftTop(label, labelX, labelTop);
    }

    const DataSheetContext &ctx;
    TestRecord &t;
    AnalysisResult &a;
    const LineWidths &pen;
    Sheet p;
    GraphScale g;
    float mean = 0;
    bool anyIgnored = false;
    int rateRowsLeftOff = 0;
    int readingsLeftOff = 0;
};

} // namespace

QString DataSheetOutcome::message() const
{
    if (ok) return {};
    if (errorNumber == ErrOverflow) return QStringLiteral("入力データに不備があります。");
    return QStringLiteral("データシート作成中 実行時エラー　Err : ") + QString::number(errorNumber);
}

DataSheetOutcome DrawDataSheet(const DataSheetContext &context)
{
    DataSheetOutcome outcome;
    try {
        DataSheetDrawing(context).run();
    } catch (const SheetFault &fault) {
        outcome.ok = false;
        outcome.errorNumber = fault.number;
    }
    return outcome;
}

LineWidths PrintLineWidths(const AppSettings &settings)
{
    LineWidths widths{0, 1, 1, 1, 1};
    for (size_t i = 1; i <= 4; ++i)
        widths[i] = static_cast<int16_t>(UsablePenWidth(settings.LineWidth[i]));
    return widths;
}

QColor PaletteColor(int index)
{
    static const std::array<QRgb, 16> palette{
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    if (index < 0 || index > 15) return Qt::black;
    return QColor(palette[static_cast<size_t>(index)]);
}
