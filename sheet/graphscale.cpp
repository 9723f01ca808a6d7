// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/graphscale.h"

#include "core/numbers.h"
#include "sheet/sheetmath.h"

#include <algorithm>
#include <cmath>

using SheetMath::quotient;
using SheetMath::single;

namespace {

// The smallest step above both v and the drawdown; the scale stays when no step is above them.
void scalePass(GraphScale &g, double v, double drawdown)
{
    for (const float step : ResidualScaleSteps) {
        if (v < step && drawdown < step) g.ResidualScaleMax = step;
    }
    ++g.scalePasses;
}

void lineAndMarker(GraphScale &g, const AnalysisResult &a)
{
    const double deltaS = a.DeltaS;
    const double intercept = a.Intercept;
    const double smax = g.ResidualScaleMax;

    g.LineStartOffset = 0;
    g.LineEndOffset = g.DecadeSpan;
    g.LineStartLevel = single((intercept + deltaS * g.DecadeLow) / 100);
    g.LineEndLevel = single((intercept + deltaS * g.DecadeHigh) / 100);
    if (g.LineStartLevel < 0 || g.LineStartLevel > smax) {
        g.LineStartLevel = deltaS < 0 ? static_cast<float>(smax) : 0.0f;
        g.LineStartOffset = single(quotient(100.0 * g.LineStartLevel - intercept, deltaS) - g.DecadeLow);
    }
    if (g.LineEndLevel > smax || g.LineEndLevel < 0) {
        g.LineEndLevel = deltaS < 0 ? 0.0f : static_cast<float>(smax);
        g.LineEndOffset = single(quotient(100.0 * g.LineEndLevel - intercept, deltaS) - g.DecadeLow);
    }

    if (deltaS > 0) {
        if (0 < g.LineStartLevel && g.LineStartLevel < smax) {
            g.MarkerStart = 0;
        } else {
            bool found = false;
            float candidate = 0;
            for (int j = 0; j <= static_cast<int>(g.DecadeSpan) - 1 && !found; ++j) {
                for (int n = 1; n <= 9; ++n) {
                    candidate = static_cast<float>(j + std::log10(n));
                    if (candidate > g.LineStartOffset) {
                        found = true;
                        break;
                    }
                }
            }
            g.MarkerStart = candidate;
        }
        g.MarkerEnd = g.MarkerStart + 1;
    } else {
        if (0 < g.LineEndLevel && g.LineEndLevel < smax) {
            g.MarkerStart = g.DecadeSpan;
        } else {
            bool found = false;
            float candidate = 0;
            for (int j = 5; j >= 0 && !found; --j) {
                for (int n = 10; n >= 2; --n) {
                    candidate = static_cast<float>(j + std::log10(n));
                    if (candidate <= g.LineEndOffset) {
                        found = true;
                        break;
                    }
                }
            }
            g.MarkerStart = found ? candidate : static_cast<float>(std::log10(2.0));
        }
        g.MarkerEnd = g.MarkerStart - 1;
    }
    // A marker that would reach past an edge of the graph (a graph of one power of ten, a line that
    // leaves the graph early) moves along the line until its level leg lies between the edges.
    const float first = std::min(g.MarkerStart, g.MarkerEnd);
    float shift = 0;
    if (first < 0)
        shift = -first;
    else if (first + 1 > g.DecadeSpan)
        shift = g.DecadeSpan - 1 - first;
    g.MarkerStart += shift;
    g.MarkerEnd += shift;

    g.MarkerLevelStart =
        single((intercept + deltaS * (static_cast<double>(g.MarkerStart) + g.DecadeLow)) / 100);
    g.MarkerLevelEnd = single((intercept + deltaS * (static_cast<double>(g.MarkerEnd) + g.DecadeLow)) / 100);
    // The upright leg rises from the level leg by |ds'| to the line. Where one power of ten of the
    // line does not lie above the bottom edge, the marker keeps its shape and stands on that edge.
    if (g.MarkerLevelStart < 0) {
        g.MarkerLevelEnd -= g.MarkerLevelStart;
        g.MarkerLevelStart = 0;
    }
}

// A level leg above the top edge (a line above the graph whose scale was not widened) comes down so
// that the upright leg ends at the top edge, or the level leg stands on the bottom edge.
void keepLevelLegInside(GraphScale &g)
{
    const float smax = g.ResidualScaleMax;
    if (g.MarkerLevelStart <= smax) return;
    const float height = g.MarkerLevelEnd - g.MarkerLevelStart;
    g.MarkerLevelEnd = smax;
    g.MarkerLevelStart = std::max(0.0f, smax - height);
}

// Line ends and marker; with keepDeltaSInGraph the scale widens while the marker stands above it.
// When no step lies above the marker (50 m and more) the scale becomes the largest, 100 m, and stays.
void lineAndMarkerInside(GraphScale &g, const AnalysisResult &analysis, bool keepDeltaSInGraph,
                         double drawdown)
{
    for (;;) {
        lineAndMarker(g, analysis);
        if (!keepDeltaSInGraph) break;
        const float smax = g.ResidualScaleMax;
        if (!(g.MarkerLevelStart > smax || g.MarkerLevelEnd > smax)) break;
        double v = drawdown;
        if (g.MarkerLevelStart > smax) v = g.MarkerLevelStart;
        if (g.MarkerLevelEnd > smax) v = g.MarkerLevelEnd;
        scalePass(g, v, drawdown);
        if (g.ResidualScaleMax == smax) {
            if (smax != ResidualScaleLargest) {
                g.ResidualScaleMax = ResidualScaleLargest;
                lineAndMarker(g, analysis);
            }
            break;
        }
    }
}

// The largest s' of the readings the graph draws (every reading, ignored ones too); 0 without any.
float highestResidual(const TestRecord &test, const AnalysisResult &analysis)
{
    float highest = 0;
    for (int i = 1; i <= std::min(test.RecRowCount, MaxReading); ++i)
        highest = std::max(highest, analysis.RecResidual[static_cast<size_t>(i)]);
    return highest;
}

} // namespace

double GraphScale::xOf(double abscissa) const
{
    return static_cast<double>(MmPerDecade) * (SheetMath::log10(abscissa) - DecadeLow);
}

double GraphScale::yOf(double residual) const
{
    return -100.0 * residual / ResidualScaleMax;
}

GraphScale ComputeGraphScale(const TestRecord &test, const AnalysisResult &analysis, bool keepDeltaSInGraph)
{
    GraphScale g;

    // The powers of ten at the edges. A test without recovery readings has no range to draw: its
    //    input is incomplete.
    if (test.RecRowCount < 1) throw SheetFault{ErrOverflow};
    double xMin = SheetMath::finite(analysis.RecAbscissa[1]);
    double xMax = xMin;
    for (int i = 2; i <= test.RecRowCount; ++i) {
        const double x = SheetMath::finite(analysis.RecAbscissa[static_cast<size_t>(i)]);
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    }
    g.DecadeLow = single(std::floor(SheetMath::log10(xMin)));
    g.DecadeHigh = single(std::fabs(std::floor(-SheetMath::log10(xMax))));
    g.DecadeSpan = g.DecadeHigh - g.DecadeLow;
    g.MmPerDecade = single(quotient(150, g.DecadeSpan));

    // The residual scale over the drawdown.
    const double drawdown = analysis.Drawdown;
    scalePass(g, drawdown, drawdown);

    g.hasLine = !test.analysisImpossible();
    if (g.hasLine) lineAndMarkerInside(g, analysis, keepDeltaSInGraph, drawdown);

    // Readings below the drawdown (a level that kept falling, late readings beyond it) would stand
    // above the graph: the scale widens to hold the highest one, up to the largest. Where the scale
    // already holds them it stays.
    const float highest = highestResidual(test, analysis);
    if (highest > g.ResidualScaleMax && g.ResidualScaleMax < ResidualScaleLargest) {
        const float before = g.ResidualScaleMax;
        scalePass(g, highest, drawdown);
        if (g.ResidualScaleMax == before) g.ResidualScaleMax = ResidualScaleLargest;
        if (g.hasLine) lineAndMarkerInside(g, analysis, keepDeltaSInGraph, drawdown);
    }
    if (g.hasLine) keepLevelLegInside(g);
    return g;
}

GraphScale ComputePlotScale(const TestRecord &test, const AnalysisResult &analysis, bool keepDeltaSInGraph)
{
    try {
        return ComputeGraphScale(test, analysis, keepDeltaSInGraph);
    } catch (const SheetFault &) {
    }
    GraphScale g;
    double xMin = INFINITY, xMax = 0;
    for (int i = 1; i <= test.RecRowCount && i <= MaxReading; ++i) {
        const double x = analysis.RecAbscissa[static_cast<size_t>(i)];
        if (!(x > 0) || !std::isfinite(x)) continue;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    }
    if (xMax > 0) {
        g.DecadeLow = static_cast<float>(std::floor(std::log10(xMin)));
        g.DecadeHigh = std::max(static_cast<float>(std::ceil(std::log10(xMax))), g.DecadeLow + 1);
    } else {
        g.DecadeHigh = 1;
    }
    g.DecadeSpan = g.DecadeHigh - g.DecadeLow;
    g.MmPerDecade = 150 / g.DecadeSpan;
    const double drawdown = analysis.Drawdown;
    if (std::isfinite(drawdown)) scalePass(g, drawdown, drawdown);
    return g;
}

QList<double> GraphGridLines(const GraphScale &g)
{
    QList<double> lines;
    for (int e = static_cast<int>(g.DecadeLow); e <= static_cast<int>(g.DecadeHigh) - 1; ++e)
        for (int n = 1; n <= 9; ++n)
            lines << g.MmPerDecade * (e + std::log10(n) - g.DecadeLow);
    return lines;
}

QList<GraphTick> GraphTickLabels(const GraphScale &g, const std::function<double(const QString &)> &textWidth)
{
    struct Tick
    {
        GraphTick label;
        double left, right;
        bool decade;
        int power;
    };
    const int low = static_cast<int>(g.DecadeLow);
    const int high = static_cast<int>(g.DecadeHigh);
    QList<Tick> ticks;
    auto add = [&](int e, int n) {
        const float value = single(n * std::pow(10.0, e));
        QString text;
        if (value >= 1e7f || value < 0.01f)
            text = FormatFileNumber(value);
        else
            text = FormatMask(value, value >= 1 ? Mask::Whole : value >= 0.1f ? Mask::D1 : Mask::D2);
        const double half = textWidth(text) / 2;
        double x = e == high ? 150.0 : g.MmPerDecade * (e + std::log10(n) - g.DecadeLow);
        x = std::min(x, 152.5 - half); // a long label at the right edge stays inside the frame
        ticks.append({{text, x}, x - half, x + half, n == 1, e});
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
    QList<GraphTick> labels;
    for (const Tick &tick : shown)
        labels << tick.label;
    return labels;
}
