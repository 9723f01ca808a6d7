// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of the data sheet's semi-logarithmic graph: the powers of ten at its edges, the residual
// drawdown at its top edge, where the fitted line begins and ends, and the legs of the ds' marker.
// The graph spans x 0..150 mm and y -100 (top) .. 0 (bottom) on the sheet.
#pragma once

#include "analysis.h"
#include "testrecord.h"

struct GraphScale
{
    float DecadeLow = 0;
    float DecadeHigh = 0;
    float DecadeSpan = 0;
    float MmPerDecade = 0;
    float ResidualScaleMax = 100;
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

// The residual scale steps, largest first.
inline constexpr float ResidualScaleSteps[] = {50, 25, 20, 10, 5, 2.5f, 2, 1, 0.5f};

// The scale of the analysed (or unanalysable) test. Raises SheetFault for a test without recovery
// readings (overflow), an abscissa that is not positive (invalid argument) and one power of ten
// holding every abscissa (division by zero).
// With keepDeltaSInGraph the residual scale widens until the ds' marker lies inside the graph.
GraphScale ComputeGraphScale(const TestRecord &test, const AnalysisResult &analysis, bool keepDeltaSInGraph);
