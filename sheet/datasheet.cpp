// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/datasheet.h"

#include "core/numbers.h"
#include "sheet/drawingsurface.h"
#include "sheet/graphplace.h"
#include "sheet/graphscale.h"
#include "sheet/sheetmath.h"
#include "sheet/textfit.h"

#include <algorithm>
#include <array>
#include <cmath>

using SheetMath::checkedQuotient;
using SheetMath::quotient;
using SheetMath::single;

namespace {

// The title, column headings and axis titles are set in Mincho, the figures and notes in Gothic.
const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// Sheet geometry from the sheet origin (-20, -247).
constexpr std::array<double, 6> ColumnX{-20, 0, 3, 25, 73, 153};
constexpr std::array<double, 6> RowY{-247, -237, -212, -207, -127, 15};

// Centre of table row r, counted from 1. Rows are 5 mm high and start under the line at -202, so
// row 1 is centred at -199.5 and row 15 at -129.5, just above the line at -127.
double rowCentre(int r)
{
    return -204.5 + 5 * r;
}

// The placement words of the sheet: page millimetres times the surface scale, text extents measured by
// the surface on that text in the current font.
class Sheet
{
public:
    // Holds a reference to the surface, which therefore has to outlive this object.
    Sheet(DrawingSurface &surface, double scale) : m_surface(surface), m_scale(scale) {}

    // Point sizes are multiplied by the same scale as the millimetres, so text keeps its
    // proportion to the lines around it: 10.5 pt at scale 0.5 is set as 5.25.
    void font(const QString &name, double points)
    {
        m_surface.FontName(name);
        m_surface.FontSize(points * m_scale);
    }
    void size(double points) { m_surface.FontSize(points * m_scale); }

    // Centres the text on the point in both directions. The extents are measured in the font in
    // use, so the font and size have to be set before this call; a later change would print the
    // text off centre. Pass KeepLine when then() is to go on behind the text.
    void centred(const QString &text, double x, double y,
                 DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        m_surface.CurrentX(m_scale * x - m_surface.TextWidth(text) / 2);
        m_surface.CurrentY(m_scale * y - m_surface.TextHeight(text) / 2);
        m_surface.Print(text, end);
    }
    // Left at x on y.
    void left(const QString &text, double x, double y, DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        m_surface.CurrentX(m_scale * x);
        m_surface.CurrentY(m_scale * y - m_surface.TextHeight(text) / 2);
        m_surface.Print(text, end);
    }
    // Here and in the other two forms named Top, the height is the upper edge of the text, not its
    // middle, so a change of font size moves the lower edge only.
    void leftTop(const QString &text, double x, double top,
                 DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        m_surface.CurrentX(m_scale * x);
        m_surface.CurrentY(m_scale * top);
        m_surface.Print(text, end);
    }
    void right(const QString &text, double x, double y,
               DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        m_surface.CurrentX(m_scale * x - m_surface.TextWidth(text));
        m_surface.CurrentY(m_scale * y - m_surface.TextHeight(text) / 2);
        m_surface.Print(text, end);
    }
    void rightTop(const QString &text, double x, double top,
                  DrawingSurface::PrintEnd end = DrawingSurface::NewLine)
    {
        m_surface.CurrentX(m_scale * x - m_surface.TextWidth(text));
        m_surface.CurrentY(m_scale * top);
        m_surface.Print(text, end);
    }
    void centredTop(const QString &text, double x, double top)
    {
        m_surface.CurrentX(m_scale * x - m_surface.TextWidth(text) / 2);
        m_surface.CurrentY(m_scale * top);
        m_surface.Print(text);
    }
    // Sets no position: the text starts where the surface's pen stands. It needs a piece printed
    // with KeepLine just before it, or a CurrentX set by the caller.
    void then(const QString &text, DrawingSurface::PrintEnd end = DrawingSurface::KeepLine)
    {
        m_surface.Print(text, end);
    }

    // The width goes to the surface as it is, without the scale that lengths and font sizes get.
    // Width and style stay in force until the next call, so each group of lines sets its own.
    void pen(int width, int style = DrawingSurface::Solid)
    {
        m_surface.DrawWidth(width);
        m_surface.DrawStyle(style);
    }
    void line(double x1, double y1, double x2, double y2)
    {
        m_surface.Line(m_scale * x1, m_scale * y1, m_scale * x2, m_scale * y2);
    }
    void line(double x1, double y1, double x2, double y2, const QColor &c)
    {
        m_surface.Line(m_scale * x1, m_scale * y1, m_scale * x2, m_scale * y2, c);
    }
    // Goes on from the end point of the line before, so it must follow line() or another lineTo()
    // directly.
    void lineTo(double x2, double y2) { m_surface.LineTo(m_scale * x2, m_scale * y2); }
    void box(double x1, double y1, double x2, double y2, const QColor &c)
    {
        m_surface.LineBox(m_scale * x1, m_scale * y1, m_scale * x2, m_scale * y2, c);
    }
    void circle(double x, double y, double r, const QColor &c)
    {
        m_surface.Circle(m_scale * x, m_scale * y, m_scale * r, c);
    }

    bool fits(const QString &text, double widthMm) const
    {
        return m_surface.TextWidth(text) <= widthMm * m_scale;
    }

    // The text cut at its end, with "…", to the width at the current size.
    QString cut(const QString &text, double widthMm) const
    {
        return CutToWidth(text, widthMm * m_scale,
                          [this](const QString &t) { return m_surface.TextWidth(t); });
    }

    // The first of the forms that fits the width at the given size; else the last (shortest) form at
    // the largest half-point size down to 4 pt at which it fits; else that form cut at 4 pt. Sets the
    // size the text is to be printed at.
    QString fit(const QStringList &forms, double widthMm, double points)
    {
        // The forms are tried in order at full size, so list the preferred one first. The list
        // must not be empty, because its last entry is read below.
        size(points);
        for (const QString &form : forms)
            if (fits(form, widthMm)) return form;
        const QString &last = forms.constLast();
        // Only the last form is shrunk. Steps of 0.5 are exact in binary, so from 10.5 the sizes
        // tried are 10, 9.5 and so on down to exactly 4. When none fits, the font is left at the
        // last size tried and the cut is measured at it.
        for (double pt = points - 0.5; pt >= 4; pt -= 0.5) {
            size(pt);
            if (fits(last, widthMm)) return last;
        }
        return cut(last, widthMm);
    }

    // A value in a cell: its masked form, else its plain number form (3.4E+38), as fit() places them.
    QString cell(float value, Mask mask, double widthMm, double points)
    {
        // Returns before fit(), so the font size is not touched and the dash prints at whatever
        // size was in use. Callers set 10.5 again around their cells instead of relying on this
        // function for it.
        if (!std::isfinite(value)) return QStringLiteral("－"); // beyond a single-precision number
        return fit({FormatMask(value, mask), FormatFileNumber(value)}, widthMm, points);
    }

    DrawingSurface &surface() const { return m_surface; }
    double scale() const { return m_scale; }

private:
    DrawingSurface &m_surface;
    const double m_scale;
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
        : m_context(c), m_test(c.test), m_analysis(c.analysis), m_pens(c.lineWidthInUse),
          m_sheet(c.surface, c.surfaceScale)
    {
    }

    void run()
    {
        DrawingSurface &s = m_context.surface;
        const double k = m_context.surfaceScale;
        // Millimetres with the drawable area's corner at (-40, -260).
        s.ScaleMode(MillimetreUnits);
        // Puts the origin 40 mm right of and 260 mm below the corner of the drawable area. Heights
        // grow downwards, so what lies above the origin is negative: the graph spans 0 to 150
        // across and -100 (top) to 0 (bottom).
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
        // recoveryTable() has set this flag by now. It stands for the readings shown in the table,
        // so an ignored reading that found no room there does not bring up the footnote.
        if (m_anyIgnored) {
            m_sheet.font(Gothic, 8);
            m_sheet.rightTop(QStringLiteral("注）*を付した値は解析に使用しない"), 149, -103.5);
        }
        leftOffNote();
        m_sheet.font(Mincho, 8);
        m_sheet.rightTop(m_context.ownerLine, 150, 16);
        m_sheet.size(10.5);
        frameLines();
        notesBox();
        graphData();
        // The surface outlives this object; it is left with Mincho as its font name, at the size
        // the notes box set.
        s.FontName(Mincho);
    }

private:
    void title()
    {
        m_sheet.font(Mincho, 20);
        m_sheet.centred(QStringLiteral("簡 易 揚 水 試 験 結 果"), 66.5, -242);
    }

    void heading()
    {
        m_sheet.font(Mincho, 10.5);
        m_sheet.centred(QStringLiteral("調 査 件 名"), -8.5, -234.5);
        m_sheet.centred(QStringLiteral("地 点 番 号"), -8.5, -229.5);
        m_sheet.centred(QStringLiteral("試 験 区 間"), -8.5, -224.5);
        m_sheet.centred(QStringLiteral("初 期 水 位"), -8.5, -219.5);
        m_sheet.centred(QStringLiteral("平 衡 水 位"), -8.5, -214.5);

        // The names start 3 mm right of the label column and keep 1 mm clear of the frame (153) and of
        // the notes box's line (73).
        m_sheet.surface().FontName(Gothic);
        m_sheet.left(fitted(m_test.SurveyName, 153 - 1 - 6), 6, -234.5);
        m_sheet.left(fitted(m_test.BoreholeNo, 73 - 1 - 6), 6, -229.5);

        // The depths and levels end at 23; the rest of the interval line keeps clear of the line at 73.
        // The bottom depth takes the top's "GL-" (or "GL+"), unless it lies on the other side of the
        // ground.
        m_sheet.size(10.5);
        const bool topAbove = aboveGround(m_test.DepthTop), bottomAbove = aboveGround(m_test.DepthBottom);
        const QString gl = groundPrefix(topAbove) + u' ';
        m_sheet.left(gl, 6, -224.5, DrawingSurface::KeepLine);
        const double depthRoom = 23 - 6 - m_sheet.surface().TextWidth(gl) / m_sheet.scale();
        rightOnLine(m_sheet.cell(std::fabs(m_test.DepthTop), Mask::D2, depthRoom, 10.5), 23, -224.5);
        const float length = IntervalSpan(m_test) * 100.0f;
        const QString lengthText =
            std::isfinite(length) ? FormatMask(length, Mask::D1) : QStringLiteral("－");
        const QString open =
            QStringLiteral("ｍ～ ") + (bottomAbove != topAbove ? groundPrefix(bottomAbove) : QString());
        const float bottom = std::fabs(m_test.DepthBottom);
        auto close = [](const QString &l) { return QStringLiteral("ｍ (L=") + l + QStringLiteral("cm)"); };
        const QString masked = open + two(bottom) + close(lengthText);
        const QString shown =
            m_sheet.fit({masked, open + FormatFileNumber(bottom) +
                                     close(std::isfinite(length) ? FormatFileNumber(length) : lengthText)},
                        72 - 23, 10.5);
        if (shown == masked) {
            m_sheet.then(open);
            m_sheet.then(two(bottom));
            m_sheet.then(close(lengthText), DrawingSurface::NewLine);
        } else {
            m_sheet.then(shown, DrawingSurface::NewLine);
        }

        level(m_test.InitialLevel, -219.5);
        level(m_test.StableLevel, -214.5);
        m_sheet.size(10.5);
    }

    // Depths and levels are metres below the ground, "GL-"; a negative one lies above it and is written
    // "GL+" with its value unsigned. One that shows as 0.00 is below.
    static bool aboveGround(float value) { return FormatMask(value, Mask::D2).startsWith(u'-'); }
    static QString groundPrefix(bool above) { return above ? QStringLiteral("GL+") : QStringLiteral("GL-"); }

    void level(float value, double y)
    {
        m_sheet.size(10.5);
        const QString gl = groundPrefix(aboveGround(value));
        m_sheet.left(gl, 6, y, DrawingSurface::KeepLine);
        rightOnLine(m_sheet.cell(std::fabs(value), Mask::D2,
                                 23 - 6 - m_sheet.surface().TextWidth(gl) / m_sheet.scale(), 10.5),
                    23, y);
        m_sheet.then(QStringLiteral("ｍ"), DrawingSurface::NewLine);
    }

    // A heading value right-aligned at x on y, at the size set for it; the pieces that follow go on at
    // 10.5 pt on the line's top.
    void rightOnLine(const QString &text, double x, double y)
    {
        // The top edge set by the prefix already printed is kept, because right() computes a
        // different one when the value was shrunk. Without putting it back, the unit that follows
        // would sit lower than the prefix.
        const double top = m_sheet.surface().CurrentY();
        m_sheet.right(text, x, y, DrawingSurface::KeepLine);
        m_sheet.size(10.5);
        m_sheet.surface().CurrentY(top);
    }

    // The first size from 10.5 pt down in steps of 0.1 pt (single precision, at least 4 pt) at which the
    // text fits the width; a text too wide even at the last size tried is cut there with "…". A text
    // longer than any place holds is not measured at every size but cut at the last.
    QString fitted(const QString &text, double widthMm)
    {
        const bool tooLong = text.size() > LongestPlacedText;
        for (float size = 10.5f; size >= 4.0f; size -= 0.1f) {
            m_sheet.size(size);
            if (!tooLong && m_sheet.fits(text, widthMm)) return text;
        }
        return m_sheet.cut(text, widthMm);
    }

    // The first two characters of the volume word start the headings, so one set of captions
    // serves both kinds of test. The recovery columns come in two blocks 64 mm apart, each with
    // four columns 16 mm wide; the offsets 8, 24, 40 and 56 are the column centres.
    void captions()
    {
        const QString word = VolumeWord(m_test.TestKind);
        const QString stem = word.left(2);
        m_sheet.font(Mincho, 9);
        m_sheet.centred(stem + QStringLiteral("時間"), -8.5, -208.5);
        m_sheet.centred(ElapsedLabel(m_test.Method), -8.5, -204);
        m_sheet.centred(word, 14, -208.5);
        m_sheet.centred(QStringLiteral("Q (l)"), 14, -204);
        for (int b = 0; b <= 1; ++b) {
            const double x0 = 25 + 64 * b;
            m_sheet.centred(stem + QStringLiteral("開始"), x0 + 8, -210);
            m_sheet.centred(QStringLiteral("後の時間"), x0 + 8, -207);
            m_sheet.centred(ElapsedLabel(m_test.Method), x0 + 8, -204);
            m_sheet.centred(stem + QStringLiteral("停止"), x0 + 24, -210);
            m_sheet.centred(QStringLiteral("後の時間"), x0 + 24, -207);
            m_sheet.centred(SinceStopLabel(m_test.Method), x0 + 24, -204);
            m_sheet.centred(QStringLiteral("測定水位"), x0 + 40, -208.5);
            m_sheet.centred(QStringLiteral("WL(m)"), x0 + 40, -204);
            m_sheet.centred(QStringLiteral("初期水位"), x0 + 56, -210);
            m_sheet.centred(QStringLiteral("と の 差"), x0 + 56, -207);
            m_sheet.centred(QStringLiteral("s'(m)"), x0 + 56, -204);
        }
    }

    // Rate rows above the average block: ten intervals and the total; the total is the sum over every
    // interval, shown or not.
    static constexpr int RateRowsShown = 10;
    // Two blocks of fifteen readings.
    static constexpr int ReadingsShown = 30;

    // Interval r runs from RateTime[r - 1] to RateTime[r], so entry 0 holds the start of the first
    // one and volumes count from 1. The total follows directly under the last interval shown: with
    // 3 intervals it stands in row 4, with 10 or more in row 11. Cells may shrink the font, so
    // 10.5 is set again before the fixed text and at the end of each row.
    void rateTable()
    {
        m_sheet.font(Gothic, 10.5);
        const int shown = std::min(m_test.RateRowCount, RateRowsShown);
        for (int r = 1; r <= shown + 1; ++r) {
            const double y = rowCentre(r);
            if (r <= shown) {
                const auto rr = static_cast<size_t>(r);
                m_sheet.right(m_sheet.cell(m_test.RateTime[rr - 1], Mask::Whole, 7.5, 10.5), -12, y);
                m_sheet.size(10.5);
                m_sheet.centred(QStringLiteral("～"), -8.5, y);
                m_sheet.right(m_sheet.cell(m_test.RateTime[rr], Mask::Whole, 6, 10.5), -1, y);
                m_sheet.right(m_sheet.cell(m_test.RateVolume[rr], Mask::D3, 17.5, 10.5), 21, y);
            } else {
                m_sheet.size(10.5);
                m_sheet.centred(QStringLiteral("合　計"), -8.5, y);
                m_sheet.right(m_sheet.cell(m_analysis.TotalVolume, Mask::D3, 17.5, 10.5), 21, y);
            }
            m_sheet.size(10.5);
        }
    }

    // The analysis's mean rate, stopping the sheet with the error number of its division where it has none.
    float checkedMeanRate() const
    {
        return single(
            checkedQuotient(m_analysis.TotalVolume, PumpingEnd(m_test), MeanRate(m_test, m_analysis)));
    }

    void averageBlock()
    {
        const QString word = VolumeWord(m_test.TestKind);
        m_sheet.left(QStringLiteral("平均") + word, -17, -144.5);
        m_meanRate = checkedMeanRate();
        m_sheet.right(m_sheet.cell(m_meanRate, Mask::D3, 26.5, 10.5), 7, -139.5, DrawingSurface::KeepLine);
        m_sheet.size(10.5);
        m_sheet.then(QStringLiteral("(l/min)"), DrawingSurface::NewLine);
        m_sheet.left(QStringLiteral("１ｍ換算") + word, -17, -134.5);
        // An interval of no length has no rate per metre; the sheet goes on to say why it cannot be
        // analysed.
        const float length = IntervalSpan(m_test);
        const QString perMetre =
            length == 0 ? QStringLiteral("－")
                        : m_sheet.cell(single(quotient(m_meanRate, length)), Mask::D3, 26.5, 10.5);
        m_sheet.right(perMetre, 7, -129.5, DrawingSurface::KeepLine);
        m_sheet.size(10.5);
        m_sheet.then(QStringLiteral("(l/min/m)"), DrawingSurface::NewLine);
    }

    // Each value ends 2.5 mm left of its column's right line and keeps 0.5 mm clear of the left one.
    void recoveryTable()
    {
        const auto pumpEnd = static_cast<float>(PumpingEnd(m_test));
        const int shown = std::min(m_test.RecRowCount, ReadingsShown);
        for (int i = 1; i <= shown; ++i) {
            const auto ii = static_cast<size_t>(i);
            const int r = ((i - 1) % 15) + 1;
            const int b = (i - 1) / 15;
            const double x0 = 25 + 64 * b;
            const double y = rowCentre(r);
            m_sheet.right(m_sheet.cell(pumpEnd + m_test.RecTime[ii], Mask::D2, 13, 10.5), x0 + 13.5, y);
            m_sheet.right(m_sheet.cell(m_test.RecTime[ii], Mask::D2, 13, 10.5), x0 + 29.5, y);
            m_sheet.right(m_sheet.cell(m_test.RecLevel[ii], Mask::D3, 13, 10.5), x0 + 45.5, y);
            const QString residual =
                m_sheet.cell(std::fabs(m_test.RecLevel[ii] - m_test.InitialLevel), Mask::D3, 13, 10.5);
            if (m_test.isIgnored(ii)) {
                m_sheet.right(residual, x0 + 61.5, y, DrawingSurface::KeepLine);
                m_sheet.size(10.5);
                m_sheet.then(QStringLiteral("*"), DrawingSurface::NewLine);
                m_anyIgnored = true;
            } else {
                m_sheet.right(residual, x0 + 61.5, y);
            }
            m_sheet.size(10.5);
        }
        m_rateRowsLeftOff = std::max(0, m_test.RateRowCount - RateRowsShown);
        m_readingsLeftOff = std::max(0, m_test.RecRowCount - ReadingsShown);
    }

    // Under the graph, inside the frame: how many rows the tables had no room for.
    void leftOffNote()
    {
        // Each part is named only when its own count is above zero, and the two are joined when
        // both apply. With nothing left off no note is printed.
        if (m_rateRowsLeftOff == 0 && m_readingsLeftOff == 0) return;
        QStringList parts;
        if (m_rateRowsLeftOff > 0)
            parts << VolumeWord(m_test.TestKind) + QStringLiteral("の %1 行").arg(m_rateRowsLeftOff);
        if (m_readingsLeftOff > 0) parts << QStringLiteral("回復測定の %1 行").arg(m_readingsLeftOff);
        m_sheet.font(Gothic, 8);
        m_sheet.leftTop(QStringLiteral("注）") + parts.join(QStringLiteral("と")) +
                            QStringLiteral("は表に入らないため省略（解析には使用）"),
                        -18, 10.5);
    }

    void averageRateLine()
    {
        m_sheet.font(Gothic, 10.5);
        m_sheet.left(QStringLiteral("平均") + VolumeWord(m_test.TestKind), 0, -121);
        // Up to the rate in cm3/s at 82.
        auto line = [](const QString &q) {
            return QStringLiteral("Ｑ =   ") + q + QStringLiteral(" (l/min) ");
        };
        m_sheet.left(
            m_sheet.fit({line(three(m_meanRate)), line(FormatFileNumber(m_meanRate))}, 82 - 34 - 1, 10.5), 34,
            -121);
        m_sheet.size(10.5);
    }

    // Why the test cannot be analysed: the interval, the readings, else the rate.
    QString reason() const { return NotAnalysableReason(m_test, m_analysis, m_meanRate); }

    void conductivityBlock()
    {
        // The fit is skipped for a test already marked as impossible. The question is asked again
        // afterwards, because its answer may have changed during the fit; then the reason takes
        // the place of the formulas, while run() still goes on to the graph.
        if (!m_test.analysisImpossible()) FitRecovery(m_test, m_analysis);
        if (m_test.analysisImpossible()) {
            m_sheet.left(reason(), 30, -112);
            return;
        }
        // The rate in cm3/s with its unit, up to the frame.
        m_sheet.size(7);
        // The raised 3 is printed at 7 pt, so it is measured at that size before the room for the
        // rest is worked out at 10.5 pt. What remains of the 70 mm from 82 to 152 is for the rate
        // itself.
        const double cube = m_sheet.surface().TextWidth(QStringLiteral("3")) / m_sheet.scale();
        m_sheet.size(10.5);
        const double room =
            152 - 82 - cube - m_sheet.surface().TextWidth(QStringLiteral("/sec)")) / m_sheet.scale();
        auto rate = [](const QString &q) { return QStringLiteral("=   ") + q + QStringLiteral(" (cm"); };
        m_sheet.left(
            m_sheet.fit({rate(two(m_analysis.RateCm3s)), rate(FormatFileNumber(m_analysis.RateCm3s))}, room,
                        10.5),
            82, -121, DrawingSurface::KeepLine);
        // The small 3 reads as an exponent because it starts on the same top edge as the larger
        // text before it. The power of ten further down is printed in the same way.
        m_sheet.size(7);
        m_sheet.then(QStringLiteral("3"));
        m_sheet.size(10.5);
        m_sheet.then(QStringLiteral("/sec)"), DrawingSurface::NewLine);

        m_sheet.left(QStringLiteral("透水係数"), 0, -113, DrawingSurface::KeepLine);
        // Moves the pen across without touching the height, so the symbols stay on the line of the
        // caption while standing at fixed columns, under the rate line's pieces at 34 and 82.
        m_sheet.surface().CurrentX(m_sheet.scale() * 34);
        m_sheet.then(QStringLiteral("ｋ ="));
        m_sheet.surface().CurrentX(m_sheet.scale() * 82);
        m_sheet.then(QStringLiteral("="), DrawingSurface::NewLine);

        fraction(QStringLiteral("2.3 × Q"), QStringLiteral("4×π×L×Δs'"), 60);
        // The second fraction between the "=" at 82 and the frame: 56 mm about its centre.
        const float deltaS = std::fabs(m_analysis.DeltaS);
        auto denominator = [](const QString &l, const QString &ds) {
            return QStringLiteral("4･π × ") + l + QStringLiteral(" × ") + ds;
        };
        const QString top = m_sheet.fit({QStringLiteral("2.3 × ") + two(m_analysis.RateCm3s),
                                         QStringLiteral("2.3 × ") + FormatFileNumber(m_analysis.RateCm3s)},
                                        56, 10.5);
        // Numerator and denominator are fitted separately and the second fit overwrites the size,
        // so each size is noted here and handed to fraction(). These are surface sizes with the
        // scale already in them and must not go through Sheet::size(), which would apply it twice.
        const double topSize = m_sheet.surface().FontSize();
        const QString bottom = m_sheet.fit(
            {denominator(FormatMask(m_analysis.IntervalLengthCm, Mask::D1), FormatMask(deltaS, Mask::D1)),
             denominator(FormatFileNumber(m_analysis.IntervalLengthCm), FormatFileNumber(deltaS))},
            56, 10.5);
        const double bottomSize = m_sheet.surface().FontSize();
        fraction(top, bottom, 112, topSize, bottomSize);
        m_sheet.size(10.5);
        m_sheet.pen(m_pens[2]);
        // The fraction bars: 45 to 75 is centred on 60 and 89 to 135 on 112, the centres given to
        // fraction() above. Move a bar and its centre together.
        m_sheet.line(45, -113, 75, -113);
        m_sheet.line(89, -113, 135, -113);

        m_sheet.left(QStringLiteral("　 =  ") + m_test.KMantissaText + QStringLiteral(" ×10"), 34, -105,
                     DrawingSurface::KeepLine);
        m_sheet.size(7);
        m_sheet.then(m_test.KExponentText);
        m_sheet.size(10.5);
        m_sheet.then(QStringLiteral("   (cm/sec)"), DrawingSurface::NewLine);
    }

    // Sizes are surface font sizes, 0 for the size in use.
    void fraction(const QString &numerator, const QString &denominator, double x, double numeratorSize = 0,
                  double denominatorSize = 0)
    {
        // The bar lies at -113. The numerator's top is set 1.1 text heights above it and the
        // denominator's 0.1 below, which leaves a gap of a tenth of a height on both sides at any
        // font size.
        DrawingSurface &s = m_sheet.surface();
        if (numeratorSize > 0) s.FontSize(numeratorSize);
        s.CurrentX(m_sheet.scale() * x - s.TextWidth(numerator) / 2);
        s.CurrentY(m_sheet.scale() * -113 - 1.1 * s.TextHeight(numerator));
        s.Print(numerator);
        if (denominatorSize > 0) s.FontSize(denominatorSize);
        s.CurrentX(m_sheet.scale() * x - s.TextWidth(denominator) / 2);
        s.CurrentY(m_sheet.scale() * -113 + 0.1 * s.TextHeight(denominator));
        s.Print(denominator);
    }

    void graphBackground()
    {
        m_graphScale = ComputeGraphScale(m_test, m_analysis, m_context.settings.keepsDeltaSInGraph());

        // The vertical axis title.
        m_sheet.font(Mincho, 10.5);
        const std::array<std::pair<const char16_t *, double>, 8> pieces{{{u"初", -85},
                                                                         {u"期", -80},
                                                                         {u"水", -75},
                                                                         {u"位", -70},
                                                                         {u"と", -65},
                                                                         {u"の", -60},
                                                                         {u"差", -55},
                                                                         {u"s'", -35}}};
        for (const auto &[text, top] : pieces)
            m_sheet.leftTop(QString::fromUtf16(text), -15, top);
        m_sheet.leftTop(QStringLiteral("(m)"), -16, -25);

        // Frame and grid.
        const QColor grid = PaletteColor(m_context.settings.GraphColor[1]);
        m_sheet.pen(m_pens[2]);
        m_sheet.box(0, 0, 150, -100, grid);
        m_sheet.pen(m_pens[1]);
        for (int i = 1; i <= 9; ++i)
            m_sheet.line(0, -10 * i, 150, -10 * i, grid);
        for (const double x : GraphGridLines(m_graphScale))
            m_sheet.line(x, 0, x, -100, grid);

        // Horizontal tick labels.
        m_sheet.font(Gothic, 9);
        const auto width = [this](const QString &text) {
            return m_sheet.surface().TextWidth(text) / m_sheet.scale();
        };
        for (const GraphTick &tick : GraphTickLabels(m_graphScale, width))
            m_sheet.centredTop(tick.text, tick.x, 2);

        // Horizontal axis title.
        m_sheet.font(Mincho, 10.5);
        m_sheet.centredTop(AbscissaTitle(m_test.Method), 75, 6);

        // Vertical tick labels.
        m_sheet.font(Gothic, 9);
        for (float f = 0; f <= 1.1f; f += 0.2f)
            m_sheet.rightTop(FormatMask(f * m_graphScale.ResidualScaleMax, Mask::D1), -2, -100.0 * f - 2);
    }

    void frameLines()
    {
        m_sheet.surface().ForeColor(Qt::black);
        m_sheet.pen(m_pens[3]);
        // The first line goes down the left side; the three that follow each start where the last
        // one ended and close the frame at the upper left corner.
        m_sheet.line(ColumnX[0], RowY[0], ColumnX[0], RowY[5]);
        m_sheet.lineTo(ColumnX[5], RowY[5]);
        m_sheet.lineTo(ColumnX[5], RowY[0]);
        m_sheet.lineTo(ColumnX[0], RowY[0]);

        m_sheet.pen(m_pens[2]);
        for (const double y : {-237.0, -212.0, -127.0, -232.0, -202.0})
            m_sheet.line(-20, y, 153, y);
        for (const double y : {-227.0, -222.0, -217.0})
            m_sheet.line(-20, y, 73, y);
        m_sheet.line(3, -237, 3, -212);
        m_sheet.line(73, -232, 73, -212);
        m_sheet.line(25, -212, 25, -127);

        m_sheet.pen(1, DrawingSurface::Dotted);
        // Row lines at -197 to -147 cross the whole sheet. The last three, at -142 to -132, start
        // at 25, because the average block takes up the left columns there.
        for (int i = 2; i <= 12; ++i)
            m_sheet.line(-20, -207 + 5 * i, 153, -207 + 5 * i);
        for (int i = 13; i <= 15; ++i)
            m_sheet.line(25, -207 + 5 * i, 153, -207 + 5 * i);

        m_sheet.pen(m_pens[1]);
        m_sheet.line(3, -212, 3, -147);
        for (int i = 1; i <= 7; ++i) {
            // The fourth line, at 89, parts the two blocks of readings and gets the pen of the
            // section lines. There is no eighth, since it would fall on the frame at 153.
            m_sheet.pen(i == 4 ? m_pens[2] : m_pens[1]);
            m_sheet.line(25 + 16 * i, -212, 25 + 16 * i, -127);
        }
    }

    // The notes box, 75 to 149 mm across and 19.5 mm down from its first line's top at -231.5: each
    // character follows the one before; a line break (CR LF) starts the next line, and so does a
    // character that would start beyond 149. Notes that need more lines than the box holds at 10 pt
    // (3.9 mm a line) are set smaller, down to 8 pt; what has no room even then is left out and the
    // last line ends with "…". The size returns to 10 pt, the label's on the graph.
    void notesBox()
    {
        m_sheet.font(Gothic, 10);
        NotesLines lines;
        double points = 10;
        for (const double tried : {10.0, 9.5, 9.0, 8.5, 8.0}) {
            points = tried;
            m_sheet.size(points);
            lines = notesLines(static_cast<int>(std::floor(19.5 / notesPitch(points) + 1e-9)));
            if (lines.complete) break;
        }
        DrawingSurface &s = m_sheet.surface();
        const double k = m_sheet.scale();
        const double pitch = notesPitch(points);
        s.CurrentY(k * -231.5);
        for (qsizetype n = 0; n < lines.ends.size(); ++n) {
            if (n > 0) s.CurrentY(s.CurrentY() + k * pitch);
            s.CurrentX(k * 75);
            qsizetype from = lines.ends[n].first, to = lines.ends[n].second;
            const bool last = n == lines.ends.size() - 1 && !lines.complete;
            // The last line keeps room for the "…": it too starts no further than 149.
            if (last)
                while (to > from && k * 75 + notesWidth(from, to) > k * 149)
                    to = previousCharacter(from, to);
            for (qsizetype i = from; i < to; i = nextCharacter(i))
                s.Print(m_test.Notes.mid(i, nextCharacter(i) - i), DrawingSurface::KeepLine);
            if (last) s.Print(QStringLiteral("…"), DrawingSurface::KeepLine);
        }
        m_sheet.size(10);
    }

    static double notesPitch(double points) { return 3.9 * points / 10; }

    // The lines of the notes at the current size, as character ranges [first, second) of Notes without
    // their line breaks: at most room lines; complete when nothing but blanks is left over.
    struct NotesLines
    {
        QList<std::pair<qsizetype, qsizetype>> ends;
        bool complete = true;
    };
    NotesLines notesLines(int room) const
    {
        const QString &notes = m_test.Notes;
        const double k = m_sheet.scale();
        NotesLines lines;
        auto restIsBlank = [&](qsizetype from) {
            for (qsizetype i = from; i < notes.size(); ++i)
                if (!notes[i].isSpace()) return false;
            return true;
        };
        qsizetype from = 0;
        double x = k * 75;
        for (qsizetype i = 0; i < notes.size(); i = nextCharacter(i)) {
            const bool lineBreak = notes[i] == u'\r' && i + 1 < notes.size() && notes[i + 1] == u'\n';
            if (lineBreak || x > k * 149) {
                lines.ends.append({from, i});
                from = lineBreak ? i + 2 : i;
                x = k * 75;
                if (lines.ends.size() == room) {
                    lines.complete = restIsBlank(from);
                    return lines;
                }
                if (lineBreak) {
                    i = from - 1; // the loop steps to the character after the break
                    continue;
                }
            }
            x += m_sheet.surface().TextWidth(notes.mid(i, nextCharacter(i) - i));
        }
        lines.ends.append({from, notes.size()});
        return lines;
    }

    // Where the character after the one at i begins (a character pair is one character).
    qsizetype nextCharacter(qsizetype i) const
    {
        const QString &notes = m_test.Notes;
        return i +
               (notes[i].isHighSurrogate() && i + 1 < notes.size() && notes[i + 1].isLowSurrogate() ? 2 : 1);
    }
    qsizetype previousCharacter(qsizetype from, qsizetype to) const
    {
        const QString &notes = m_test.Notes;
        return to -
               (to - 2 >= from && notes[to - 1].isLowSurrogate() && notes[to - 2].isHighSurrogate() ? 2 : 1);
    }
    // The width of the characters [from, to) of the notes placed one after another, in surface units.
    double notesWidth(qsizetype from, qsizetype to) const
    {
        double w = 0;
        for (qsizetype i = from; i < to; i = nextCharacter(i))
            w += m_sheet.surface().TextWidth(m_test.Notes.mid(i, nextCharacter(i) - i));
        return w;
    }

    // The graph's box on the sheet, and the box a label keeps to, 1 mm inside the frame.
    static QRectF graphBox() { return QRectF(0, -100, 150, 100); }
    static QRectF labelArea() { return QRectF(1, -99, 148, 98); }

    void graphData()
    {
        // Every reading, ignored ones included, where it falls inside the graph. The scale holds every
        // reading up to the largest; one still above it is left out and counted in a note.
        m_sheet.pen(m_pens[2]);
        const QColor points = PaletteColor(m_context.settings.GraphColor[2]);
        GraphObstacles obstacles;
        int leftOut = 0;
        constexpr double e = 1e-6;
        for (int i = 1; i <= m_test.RecRowCount; ++i) {
            const auto ii = static_cast<size_t>(i);
            const double x = m_graphScale.xOf(m_analysis.RecAbscissa[ii]),
                         y = m_graphScale.yOf(m_analysis.RecResidual[ii]);
            if (!(x >= -e && x <= 150 + e && y >= -100 - e && y <= e)) {
                ++leftOut;
                continue;
            }
            m_sheet.circle(x, y, 1, points);
            obstacles.circles << QPointF(x, y);
        }
        pointsLeftOutNote(leftOut);
        if (!m_graphScale.hasLine) return;

        // The fitted line, as far as it runs inside the graph.
        const double smax = m_graphScale.ResidualScaleMax;
        const QLineF fit(m_graphScale.MmPerDecade * m_graphScale.LineStartOffset,
                         -100 * m_graphScale.LineStartLevel / smax,
                         m_graphScale.MmPerDecade * m_graphScale.LineEndOffset,
                         -100 * m_graphScale.LineEndLevel / smax);
        if (const auto shown = ClipToBox(fit, graphBox())) {
            m_sheet.pen(1, DrawingSurface::DashDot);
            m_sheet.line(shown->x1(), shown->y1(), shown->x2(), shown->y2(),
                         PaletteColor(m_context.settings.GraphColor[3]));
            obstacles.lines << *shown;
        }

        // The marker, solid black; its upright leg stops at the top edge, and neither leg leaves the
        // graph.
        m_sheet.surface().ForeColor(Qt::black);
        float levelEnd = m_graphScale.MarkerLevelEnd;
        if (levelEnd > m_graphScale.ResidualScaleMax) levelEnd = m_graphScale.ResidualScaleMax;
        m_sheet.pen(m_pens[4]);
        auto inX = [](double x) { return std::clamp(x, 0.0, 150.0); };
        auto inY = [](double y) { return std::clamp(y, -100.0, 0.0); };
        const double xStart = inX(m_graphScale.MmPerDecade * m_graphScale.MarkerStart);
        const double xEnd = inX(m_graphScale.MmPerDecade * m_graphScale.MarkerEnd);
        const double yStart = inY(-100 * m_graphScale.MarkerLevelStart / smax);
        const double yEnd = inY(-100 * levelEnd / smax);
        m_sheet.line(xStart, yStart, xEnd, yStart);
        m_sheet.line(xEnd, yStart, xEnd, yEnd);
        obstacles.lines << QLineF(xStart, yStart, xEnd, yStart) << QLineF(xEnd, yStart, xEnd, yEnd);

        // The label, in the notes box's font, right of the upright leg; left of it where it would cross
        // the graph's right edge; always inside the graph. Where that place is taken by points or lines,
        // the nearest free place.
        const QString label = QStringLiteral("Δs'= ") + FormatMask(std::fabs(m_analysis.DeltaS), Mask::D1) +
                              QStringLiteral("cm");
        const double width = m_sheet.surface().TextWidth(label) / m_sheet.scale();
        const double height = m_sheet.surface().TextHeight(label) / m_sheet.scale();
        double labelX = std::min(xEnd + 1, 132.0);
        if (labelX + width > 149) labelX = xEnd - 1 - width;
        labelX = std::clamp(labelX, 1.0, std::max(1.0, 149 - width));
        double labelTop = -(100 * (2.0 * m_graphScale.MarkerLevelStart + levelEnd) / 3 + 2) / smax;
        labelTop = std::clamp(labelTop, -99.0, std::max(-99.0, -1 - height));
        const QPointF at =
            FreePlace(QPointF(labelX, labelTop), QSizeF(width, height), labelArea(), obstacles, 0.3, 1);
        m_sheet.leftTop(label, at.x(), at.y());
    }

    // Under the graph, right of the axis title: how many readings stand above the largest scale.
    void pointsLeftOutNote(int leftOut)
    {
        if (leftOut == 0) return;
        const QString font = m_sheet.surface().FontName();
        const double size = m_sheet.surface().FontSize();
        m_sheet.font(Gothic, 8);
        m_sheet.rightTop(QStringLiteral("注）s'が%1mを超える %2 点は描いていない")
                             .arg(FormatFileNumber(m_graphScale.ResidualScaleMax))
                             .arg(leftOut),
                         150, 6.5);
        m_sheet.surface().FontName(font);
        m_sheet.surface().FontSize(size);
    }

    const DataSheetContext &m_context;
    TestRecord &m_test;
    AnalysisResult &m_analysis;
    const LineWidths &m_pens;
    Sheet m_sheet;
    GraphScale m_graphScale;
    // Set by averageRateLine() and read by reason().
    float m_meanRate = 0;
    bool m_anyIgnored = false;
    int m_rateRowsLeftOff = 0;
    int m_readingsLeftOff = 0;
};

} // namespace

// Empty after a successful drawing. An overflow is reported as faulty input data, since the values
// of the record led to it; other faults show their number.
QString DataSheetOutcome::message() const
{
    if (ok) return {};
    if (errorNumber == ErrOverflow) return QStringLiteral("入力データに不備があります。");
    return QStringLiteral("データシート作成中 実行時エラー　Err : ") + QString::number(errorNumber);
}

// Catches SheetFault alone; an exception of another type passes on to the caller. What was drawn
// before a fault stays on the surface, so the caller has to look at the outcome before using the
// page.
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

// The drawing uses pens 1 to 4, numbered like the settings; entry 0 just keeps the numbering and
// stays 0. Each width goes through UsablePenWidth() before it is stored.
LineWidths PrintLineWidths(const AppSettings &settings)
{
    LineWidths widths{0, 1, 1, 1, 1};
    for (size_t i = 1; i <= 4; ++i)
        widths[i] = static_cast<int16_t>(UsablePenWidth(settings.LineWidth[i]));
    return widths;
}

// Turns a colour number from the settings into a colour: 0 is black, 9 blue, 12 red and 15 white.
// The range is checked while the index is still signed, because a negative number turned into
// size_t would point far outside the table; numbers outside 0 to 15 give black.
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
