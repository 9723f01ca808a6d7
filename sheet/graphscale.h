// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of the data sheet's semi-logarithmic graph: the powers of ten at its edges, the residual
// drawdown at its top edge, where the fitted line begins and ends, and the legs of the ds' marker.
// The graph spans x 0..150 mm and y -100 (top) .. 0 (bottom) on the sheet.
#pragma once

#include "core/analysis.h"
#include "core/testrecord.h"

#include <QList>
#include <QString>
#include <functional>

// The residual scale steps, largest first, and the scale above them all, where every drawing starts.
inline constexpr float ResidualScaleSteps[] = {50, 25, 20, 10, 5, 2.5f, 2, 1, 0.5f};
inline constexpr float ResidualScaleLargest = 100;

struct GraphScale
{
    float DecadeLow = 0;
    float DecadeHigh = 0;
    float DecadeSpan = 0;
    float MmPerDecade = 0;
    float ResidualScaleMax = ResidualScaleLargest;
    bool hasLine = false; // false for a test that cannot be analysed: no line, no marker
    float LineStartOffset = 0, LineEndOffset = 0; // powers of ten from the left edge
    float LineStartLevel = 0, LineEndLevel = 0;   // s' (m)
    float MarkerStart = 0, MarkerEnd = 0;         // powers of ten from the left edge
    float MarkerLevelStart = 0, MarkerLevelEnd = 0;
    int scalePasses = 0; // how many times the scale pass ran

    // Sheet millimetres of an abscissa and of a residual drawdown.
    double xOf(double abscissa) const;
    double yOf(double residual) const;
};

// The scale of the analysed (or unanalysable) test. Raises SheetFault for a test without recovery
// readings (overflow), an abscissa that is not positive (invalid argument) and one power of ten
// holding every abscissa (division by zero).
// With keepDeltaSInGraph the residual scale widens until the ds' marker lies inside the graph; it
// widens too until it holds the highest reading's s' (up to the largest scale, 100 m: readings above
// that stand above the graph, and the sheet leaves them out).
GraphScale ComputeGraphScale(const TestRecord &test, const AnalysisResult &analysis, bool keepDeltaSInGraph);

// The scale of a window's plot of the test: the sheet's own scale wherever the sheet can draw the
// test. Where it cannot (no recovery reading, an abscissa that is not positive, one power of ten
// holding every abscissa, a line that cannot be placed) the plot keeps a frame of its own instead of
// failing: the powers of ten around the readings that have a place on the scale (one at least, 1..10
// without any), the residual scale over the drawdown, and no line.
GraphScale ComputePlotScale(const TestRecord &test, const AnalysisResult &analysis, bool keepDeltaSInGraph);

// The upright grid lines, mm from the left edge: 1 to 9 times every power of ten, the left edge first.
QList<double> GraphGridLines(const GraphScale &g);

// A label of the horizontal scale: its text and the place of its centre, mm from the left edge.
struct GraphTick
{
    QString text;
    double x = 0;
};

// The labels 1 and 5 of every power of ten and the power at the right edge, centred on their grid
// lines. On a graph of so many powers that they would touch, the fives go first, then every second,
// third ... power keeps its label, counted from the right edge, whose label always stands. textWidth
// measures a label in graph millimetres.
QList<GraphTick> GraphTickLabels(const GraphScale &g,
                                 const std::function<double(const QString &)> &textWidth);
