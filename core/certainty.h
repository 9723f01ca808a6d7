// SPDX-License-Identifier: GPL-3.0-or-later
// How certain k is: the 95 % confidence interval of the chosen window's slope Δs' from the scatter of
// its readings about the line (Student's t for n - 2 degrees of freedom), and the interval of k it
// gives. k = 2.3 Q / (4 pi L |Δs'|) falls as |Δs'| grows, so the larger |Δs'| gives the lower k, and an
// interval of Δs' that reaches 0 leaves k without an upper bound. The fit and its k stay as they are.
#pragma once

#include "core/analysis.h"

#include <QString>
#include <cmath>

// The quantile of Student's t that gives the intervals their two-sided confidence of 95 %.
inline constexpr double CertaintyQuantile = 0.975;
// An interval of k reaching further than this factor below or above k is wide.
inline constexpr double WideIntervalFactor = 1.5;

// The distribution function of Student's t for the degrees of freedom (> 0): P(T <= t).
double StudentTDistribution(double t, double degreesOfFreedom);
// Its quantile: the t with P(T <= t) = p, for 0 < p < 1 (not a number otherwise), accurate to a few
// units of the last place of a double.
double StudentTQuantile(double p, double degreesOfFreedom);

struct ConductivityInterval
{
    bool known = false;                   // a fitted test whose window has three readings or more
    int degreesOfFreedom = 0;             // the window's readings less two
    double t = std::nan("");              // t(0.975, degreesOfFreedom)
    double deltaSStdError = std::nan(""); // cm per power of ten
    double deltaSLow = std::nan("");      // the interval of Δs', cm per power of ten, signed as DeltaS,
    double deltaSHigh = std::nan("");     // deltaSLow <= deltaSHigh
    double kLow = std::nan("");           // cm/sec, from the end of the larger |Δs'|
    double kHigh = std::nan("");          // cm/sec; not a number where the interval of Δs' reaches 0

    bool hasUpperBound() const { return std::isfinite(kHigh); }
};

// The interval of the record's fit: none (known false) for a test that was not analysed or failed
// (FitPoints 999) and for a window of two readings.
ConductivityInterval ConductivityBounds(const TestRecord &record, const AnalysisResult &result);

// Whether the interval reaches further than WideIntervalFactor below or above k, or has no upper
// bound: the readings then fix k poorly.
bool IsWideInterval(const ConductivityInterval &interval, double k);

// The warning for a wide interval in words for the engineer; empty when the interval is not wide.
QString WideIntervalText(const ConductivityInterval &interval, double k);
