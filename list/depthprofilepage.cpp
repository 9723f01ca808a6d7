// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/depthprofilepage.h"

#include "core/numbers.h"
#include "list/listpagestate.h"
#include "sheet/drawingsurface.h"
#include "sheet/textfit.h"

#include <algorithm>
#include <cmath>

using namespace ProfilePage;

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

constexpr double BarHalfWidth = 0.8;  // mm either side of the bar's k
constexpr double CapHalfHeight = 1.0; // mm of a whisker's end mark either side of its line
constexpr int FramePen = 2;

// The drawing words of the page: places in millimetres, sizes in points before the font scale.
class Page
{
public:
    Page(DrawingSurface &surface, double fontScale) : m_surface(surface), m_scale(fontScale) {}

    DrawingSurface &surface() { return m_surface; }
    void font(const QString &face, double points)
    {
        m_surface.FontName(face);
        m_surface.FontSize(points * m_scale);
    }
    double width(const QString &text) const { return m_surface.TextWidth(text); }
    double height(const QString &text = QStringLiteral("Ａ")) const { return m_surface.TextHeight(text); }

    void text(double x, double top, const QString &t)
    {
        if (t.isEmpty()) return;
        m_surface.CurrentX(x);
        m_surface.CurrentY(top);
        m_surface.Print(t, DrawingSurface::KeepLine);
    }
    void centred(double x, double yCentre, const QString &t)
    {
        text(x - width(t) / 2, yCentre - height(t) / 2, t);
    }
    void right(double x, double yCentre, const QString &t) { text(x - width(t), yCentre - height(t) / 2, t); }

    // A power of ten or a k: the mantissa part ("10", "2.50×10") and the exponent raised in a smaller
    // size on the same top.
    double raisedWidth(const QString &base, const QString &exponent, double points, double exponentPoints)
    {
        font(Gothic, exponentPoints);
        const double e = width(exponent);
        font(Gothic, points);
        return width(base) + e;
    }
    void raised(double x, double top, const QString &base, const QString &exponent, double points,
                double exponentPoints)
    {
        font(Gothic, points);
        text(x, top, base);
        font(Gothic, exponentPoints);
        m_surface.Print(exponent, DrawingSurface::KeepLine);
        font(Gothic, points);
    }

    void pen(int width, int style = DrawingSurface::Solid)
    {
        m_surface.DrawWidth(width);
        m_surface.DrawStyle(style);
    }
    void line(double x1, double y1, double x2, double y2) { m_surface.Line(x1, y1, x2, y2); }
    void box(double x1, double y1, double x2, double y2) { m_surface.LineBox(x1, y1, x2, y2); }

private:
    DrawingSurface &m_surface;
    double m_scale;
};

bool positive(double v)
{
    return v > 0 && std::isfinite(v);
}

// A depth kept on the depth scale: an interval reaching above ground level is drawn from it.
double onScale(float depth, const ProfileAxes &axes)
{
    return std::isfinite(depth) ? std::clamp(static_cast<double>(depth), 0.0, axes.depthBottom) : 0.0;
}

QString depthText(double depth, double step)
{
    return FormatMask(depth, step < 1 ? Mask::D1 : Mask::Whole);
}

void title(Page &page, const BoreholeProfile &profile, const QString &pageText)
{
    page.font(Gothic, 9);
    page.text(FrameLeft + 2, FrameTop + 2, pageText);
    page.font(Mincho, 16);
    page.centred((FrameLeft + FrameRight) / 2, 21, ProfileTitle);
    page.font(Gothic, 10.5);
    QString line = QStringLiteral("地点番号　") + profile.borehole;
    if (!profile.survey.isEmpty())
        line = QStringLiteral("調査件名　") + profile.survey + QStringLiteral("　　") + line;
    line = FitToWidth(line, FrameRight - FrameLeft - 10, [&page](const QString &t) { return page.width(t); });
    page.centred((FrameLeft + FrameRight) / 2, 31, line);
}

void headings(Page &page)
{
    page.font(Mincho, 9);
    page.centred((FrameLeft + DepthAxisX) / 2, 42, QStringLiteral("深度"));
    page.centred((FrameLeft + DepthAxisX) / 2, 46.5, QStringLiteral("GL-m"));
    page.centred((DepthAxisX + PlotLeft) / 2, 44, QStringLiteral("地層区分"));
    page.centred((PlotLeft + PlotRight) / 2, 40, QStringLiteral("透水係数 k (cm/sec)"));
    page.font(Mincho, 7.5);
    page.centred((LevelLeft + FrameRight) / 2, 42, QStringLiteral("回復水位"));
    page.centred((LevelLeft + FrameRight) / 2, 46.5, QStringLiteral("GL-m"));
}

void kAxis(Page &page, const ProfileAxes &axes)
{
    for (int e = axes.firstDecade; e <= axes.lastDecade; ++e) {
        const double x = axes.x(std::pow(10.0, e));
        // The decades stand out from the dotted lines of 2 to 9 between them.
        page.pen(2);
        page.line(x, PlotTop, x, PlotBottom);
        const QString exponent = QString::number(e);
        const double w = page.raisedWidth(QStringLiteral("10"), exponent, 8.5, 6);
        page.raised(x - w / 2, PlotTop - 5, QStringLiteral("10"), exponent, 8.5, 6);
        if (e == axes.lastDecade) break;
        page.pen(1, DrawingSurface::Dotted);
        for (int m = 2; m <= 9; ++m) {
            const double xm = axes.x(m * std::pow(10.0, e));
            page.line(xm, PlotTop, xm, PlotBottom);
        }
    }
}

void depthScales(Page &page, const ProfileAxes &axes)
{
    page.font(Gothic, 8);
    const int steps = static_cast<int>(std::lround(axes.depthBottom / axes.depthStep));
    for (int i = 0; i <= steps; ++i) {
        const double depth = i * axes.depthStep;
        const double y = axes.y(depth);
        page.pen(1);
        page.line(DepthAxisX - 1.5, y, DepthAxisX, y);
        page.line(LevelRight, y, LevelRight + 1.5, y);
        const QString label = depthText(depth, axes.depthStep);
        page.right(DepthAxisX - 2, y, label);
        page.text(LevelRight + 2, y - page.height(label) / 2, label);
        if (i > 0 && i < steps) {
            page.pen(1, DrawingSurface::Dotted);
            page.line(PlotLeft, y, PlotRight, y);
        }
    }
}

// The layers of the stratum table: each from the depth of the named row above it (ground level for
// the first) down to its own, its name in the middle and the depth where it begins at its top.
void strataColumn(Page &page, const BoreholeProfile &profile, const ProfileAxes &axes)
{
    if (!profile.hasStrata) {
        page.font(Gothic, 7);
        page.centred((DepthAxisX + PlotLeft) / 2, PlotTop + 4, QStringLiteral("(地層区分なし)"));
        return;
    }
    const double columnWidth = PlotLeft - DepthAxisX;
    double begins = 0;
    for (int i = 0; i < StratumRows; ++i) {
        const auto slot = static_cast<size_t>(i);
        const QString &name = profile.strata.StratumName[slot];
        const double ends = profile.strata.StratumDepth[slot];
        // Rows the user left out of order give no layer: nothing sorts them.
        if (name.isEmpty() || !(ends > begins) || !std::isfinite(ends)) continue;
        if (begins >= axes.depthBottom) break;
        const double top = axes.y(begins), bottom = axes.y(std::min(ends, axes.depthBottom));
        page.pen(1);
        if (ends < axes.depthBottom) page.line(DepthAxisX, bottom, PlotLeft, bottom);
        page.font(Gothic, 6);
        const QString from = FormatMask(begins, Mask::D2);
        const double labelHeight = page.height(from);
        page.text(PlotLeft - 0.6 - page.width(from), top + 0.3, from);
        // The name below the depth label, fitted to the column as on the list pages (FitToColumn).
        const ColumnText shown = FitToColumn(name, columnWidth - 2, [&page](const QString &text, double pt) {
            page.font(Gothic, pt);
            return page.width(text);
        });
        page.font(Gothic, shown.points);
        const double room = bottom - (top + 0.3 + labelHeight);
        if (page.height() <= room)
            page.centred((DepthAxisX + PlotLeft) / 2, top + 0.3 + labelHeight + room / 2, shown.text);
        begins = ends;
    }
}

// A bar from top to bottom at x, filled with lines close enough to look solid on every surface.
void bar(Page &page, double x, double top, double bottom)
{
    page.pen(1);
    page.box(x - BarHalfWidth, top, x + BarHalfWidth, bottom);
    for (double fx = x - BarHalfWidth + 0.2; fx < x + BarHalfWidth - 0.1; fx += 0.2)
        page.line(fx, top, fx, bottom);
}

// A test with k: its bar, its whisker and its k beside the bar.
void testBar(Page &page, const ProfileTest &test, const ProfileAxes &axes)
{
    const double x = axes.x(test.k);
    const double top = axes.y(onScale(std::min(test.top, test.bottom), axes));
    const double bottom = axes.y(onScale(std::max(test.top, test.bottom), axes));
    const double middle = (top + bottom) / 2;
    bar(page, x, top, bottom);

    if (positive(test.kLow)) {
        const double left = std::max(axes.x(test.kLow), PlotLeft);
        const bool bounded = positive(test.kHigh) && axes.x(test.kHigh) <= PlotRight;
        const double right = bounded ? axes.x(test.kHigh) : PlotRight;
        page.pen(1);
        page.line(left, middle, right, middle);
        if (axes.x(test.kLow) >= PlotLeft) {
            page.line(left, middle - CapHalfHeight, left, middle + CapHalfHeight);
        } else {
            // Reaching past the axis's start: an arrow to it.
            page.line(left + 1.6, middle - CapHalfHeight, left, middle);
            page.line(left + 1.6, middle + CapHalfHeight, left, middle);
        }
        if (bounded) {
            page.line(right, middle - CapHalfHeight, right, middle + CapHalfHeight);
        } else {
            // No upper bound (or one past the axis): an arrow to the axis's end.
            page.line(right - 1.6, middle - CapHalfHeight, right, middle);
            page.line(right - 1.6, middle + CapHalfHeight, right, middle);
        }
    }

    QString mantissa, exponent;
    ConductivityTexts(static_cast<float>(test.k), &mantissa, &exponent);
    const QString base = mantissa + QStringLiteral("×10");
    const double w = page.raisedWidth(base, exponent, 7, 5.5);
    const double h = page.height(base);
    double left = x + BarHalfWidth + 0.8;
    if (left + w > PlotRight - 0.5) left = x - BarHalfWidth - 0.8 - w;
    double textTop = middle - CapHalfHeight - 0.3 - h;
    if (textTop < PlotTop + 0.3) textTop = middle + CapHalfHeight + 0.3;
    page.raised(left, textTop, base, exponent, 7, 5.5);
}

// A test without k: a dotted line over its depth range at the axis's left end and the reason.
void testWithoutK(Page &page, const ProfileTest &test, const ProfileAxes &axes)
{
    const double top = axes.y(onScale(std::min(test.top, test.bottom), axes));
    const double bottom = axes.y(onScale(std::max(test.top, test.bottom), axes));
    const double middle = (top + bottom) / 2;
    const double x = PlotLeft + 2.5;
    page.pen(1, DrawingSurface::Dotted);
    page.line(x, top, x, bottom);
    page.pen(1);
    page.line(x - 1, middle - 1, x + 1, middle + 1);
    page.line(x - 1, middle + 1, x + 1, middle - 1);
    page.font(Gothic, 7);
    const QString reason =
        FitToWidth(test.reason, PlotRight - 1 - (x + 2), [&page](const QString &t) { return page.width(t); });
    page.text(
        x + 2,
        std::clamp(middle - page.height(reason) / 2, PlotTop + 0.3, PlotBottom - 0.3 - page.height(reason)),
        reason);
}

// The water level mark: a small triangle standing on its point at (x, y).
void levelMark(Page &page, double x, double y)
{
    page.pen(1);
    page.line(x - 1.3, y - 2, x + 1.3, y - 2);
    page.line(x + 1.3, y - 2, x, y);
    page.line(x, y, x - 1.3, y - 2);
}

// The recovered water levels on the second depth scale. Levels whose marks would overlap share one
// mark at their mean with their number beside it; levels off the scale are counted, not drawn.
int levelMarks(Page &page, const BoreholeProfile &profile, const ProfileAxes &axes)
{
    std::vector<double> levels;
    int outside = 0;
    for (const ProfileTest &test : profile.tests) {
        const double level = test.recoveredLevel;
        // The mark stands above its point: a level right at ground level would stick out of the column.
        if (std::isfinite(level) && level >= 0 && level <= axes.depthBottom && axes.y(level) - 2 >= PlotTop)
            levels.push_back(level);
        else
            ++outside;
    }
    std::sort(levels.begin(), levels.end());
    const double x = (LevelLeft + LevelRight) / 2 + 1;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i + 1;
        double sum = levels[i];
        while (j < levels.size() && axes.y(levels[j]) - axes.y(levels[j - 1]) < 2.2)
            sum += levels[j++];
        const double y = axes.y(sum / static_cast<double>(j - i));
        levelMark(page, x, y);
        if (j - i > 1) {
            page.font(Gothic, 5.5);
            const QString count = QString::number(j - i);
            page.text(x - 1.6 - page.width(count), y - 1 - page.height(count) / 2, count);
        }
        i = j;
    }
    return outside;
}

void legend(Page &page, int levelsOutside, const QString &ownerLine)
{
    const double y = PlotBottom + 7;
    page.font(Gothic, 7.5);
    double x = FrameLeft + 5;
    const auto label = [&page, &x, y](const QString &t) {
        page.text(x, y - page.height(t) / 2, t);
        x += page.width(t) + 6;
    };
    bar(page, x + BarHalfWidth, y - 2, y + 2);
    x += 2 * BarHalfWidth + 1.5;
    page.pen(1);
    label(QStringLiteral("試験区間の k"));
    page.line(x, y, x + 8, y);
    page.line(x, y - CapHalfHeight, x, y + CapHalfHeight);
    page.line(x + 8, y - CapHalfHeight, x + 8, y + CapHalfHeight);
    x += 9.5;
    label(QStringLiteral("k の95%信頼区間"));
    page.line(x, y, x + 8, y);
    page.line(x + 6.4, y - CapHalfHeight, x + 8, y);
    page.line(x + 6.4, y + CapHalfHeight, x + 8, y);
    x += 9.5;
    label(QStringLiteral("上限なし"));
    page.line(x - 1, y - 1, x + 1, y + 1);
    page.line(x - 1, y + 1, x + 1, y - 1);
    x += 2.5;
    label(QStringLiteral("解析不能"));
    x += 1.3;
    levelMark(page, x, y + 1);
    x += 2.5;
    label(QStringLiteral("回復水位 (数字は重なる試験の数)"));
    if (levelsOutside > 0) {
        page.font(Gothic, 7);
        page.text(FrameLeft + 5, y + 4,
                  QStringLiteral("深度の目盛に入らない回復水位 %1 件は示していません。").arg(levelsOutside));
    }
    page.font(Mincho, 8);
    page.right(FrameRight - 3, FrameBottom - 4, ownerLine);
}

// The smallest of 0.5, 1, 2, 5, 10, ... m that divides the depth into at most twelve steps.
double depthStepFor(double depth)
{
    for (double decade = 0.1;; decade *= 10)
        for (double m : {5.0, 10.0, 20.0})
            if (m * decade >= 0.5 && depth / (m * decade) <= 12) return m * decade;
}

} // namespace

double ProfileAxes::x(double k) const
{
    return PlotLeft + (std::log10(k) - firstDecade) / (lastDecade - firstDecade) * (PlotRight - PlotLeft);
}

double ProfileAxes::y(double depth) const
{
    return PlotTop + depth / depthBottom * (PlotBottom - PlotTop);
}

ProfileAxes ProfileAxesOf(const BoreholeProfile &profile)
{
    ProfileAxes axes;
    double kMin = INFINITY, kMax = 0, lowest = INFINITY, highest = 0, deepest = 0;
    for (const ProfileTest &t : profile.tests) {
        if (std::isfinite(t.top) && std::isfinite(t.bottom))
            deepest = std::max({deepest, static_cast<double>(t.top), static_cast<double>(t.bottom)});
        if (!t.analysable || !positive(t.k)) continue;
        kMin = std::min(kMin, t.k);
        kMax = std::max(kMax, t.k);
        if (positive(t.kLow)) lowest = std::min(lowest, t.kLow);
        if (positive(t.kHigh)) highest = std::max(highest, t.kHigh);
    }
    if (kMax > 0) {
        // The k values' decades, widened to the intervals by two decades at most.
        const double first = std::floor(std::log10(kMin)), last = std::ceil(std::log10(kMax));
        const double low = std::isfinite(lowest) ? std::floor(std::log10(lowest)) : first;
        const double high = highest > 0 ? std::ceil(std::log10(highest)) : last;
        axes.firstDecade = static_cast<int>(std::max(first - 2, std::min(first, low)));
        axes.lastDecade = static_cast<int>(std::min(last + 2, std::max(last, high)));
        if (axes.lastDecade == axes.firstDecade) ++axes.lastDecade;
        // A bar is drawn about its k: one at an end of the axis takes the decade beyond, so that it
        // stands inside the plot.
        if (axes.x(kMin) < PlotLeft + BarHalfWidth + 0.2) --axes.firstDecade;
        if (axes.x(kMax) > PlotRight - BarHalfWidth - 0.2) ++axes.lastDecade;
    }
    if (!(deepest > 0)) deepest = 1;
    axes.depthStep = depthStepFor(deepest);
    axes.depthBottom = std::ceil(deepest / axes.depthStep - 1e-9) * axes.depthStep;
    return axes;
}

QString ProfilePageText(int page, int pages)
{
    return QStringLiteral("(%1/%2)").arg(page).arg(pages);
}

QString ProfileDocName(const BoreholeProfile &profile, const QString &pageText)
{
    return ProfileTitle + u' ' + (profile.borehole.isEmpty() ? QString() : profile.borehole + u' ') +
           pageText;
}

void DrawDepthProfilePage(DrawingSurface &surface, const BoreholeProfile &profile, const QString &pageText,
                          const QString &ownerLine, double fontScale)
{
    surface.ScaleLeft(0);
    surface.ScaleTop(0);
    Page page(surface, fontScale);
    const ProfileAxes axes = ProfileAxesOf(profile);
    title(page, profile, pageText);
    headings(page);
    kAxis(page, axes);
    depthScales(page, axes);
    strataColumn(page, profile, axes);
    for (const ProfileTest &test : profile.tests) {
        if (test.analysable && positive(test.k))
            testBar(page, test, axes);
        else
            testWithoutK(page, test, axes);
    }
    const int levelsOutside = levelMarks(page, profile, axes);
    page.pen(FramePen);
    page.box(FrameLeft, FrameTop, FrameRight, FrameBottom);
    page.box(PlotLeft, PlotTop, PlotRight, PlotBottom);
    page.pen(1);
    page.box(DepthAxisX, PlotTop, PlotLeft, PlotBottom);
    page.box(LevelLeft, PlotTop, LevelRight, PlotBottom);
    legend(page, levelsOutside, ownerLine);
    page.pen(1);
    page.font(Gothic, 10);
}

void PrintDepthProfilePage(DrawingSurface &printer, const std::vector<BoreholeProfile> &profiles, int index,
                           const QString &ownerLine)
{
    const int pages = static_cast<int>(profiles.size());
    const QString pageText = ProfilePageText(index + 1, pages);
    const BoreholeProfile &profile = profiles[static_cast<size_t>(index)];
    printer.DocName(ProfileDocName(profile, pageText));
    printer.ScaleMode(MillimetreUnits);
    DrawDepthProfilePage(printer, profile, pageText, ownerLine);
    printer.EndDoc();
}

int PrintDepthProfiles(DrawingSurface &printer, const std::vector<BoreholeProfile> &profiles,
                       const QString &ownerLine)
{
    for (int i = 0; i < static_cast<int>(profiles.size()); ++i)
        PrintDepthProfilePage(printer, profiles, i, ownerLine);
    return static_cast<int>(profiles.size());
}
