// SPDX-License-Identifier: GPL-3.0-or-later
// The moment the pump stopped (or the injection ended) in a logger's depth series: the last point
// before the level turns into its recovery for good. The level may surge at the start of pumping and
// settle, reach a plateau, pause and be pumped again; the stop is the break after which it recovers
// without coming back. A recovery that moves the wrong way for the test's kind, or one that does not
// last, is refused.
#pragma once

#include "core/loggerimport.h"

#include <QString>
#include <cmath>
#include <vector>

struct StopResult
{
    bool ok = false;
    size_t index = 0; // the point of the series at t' = 0
    QString error;    // Japanese
    LoggerFix fix = LoggerFix::None;
    // The error with what to do about it, for a message.
    QString message(bool commandLine) const;
};

// The stop found in the series of a pumping test (the level recovers upwards) or, with injection set, of
// an injection (downwards). initialLevel, when known (the test's level before pumping, GL-m, above 0;
// 0 or NaN when not), must lie on the recovering side: a pumped level below it, an injected one above.
StopResult DetectStop(const DepthSeries &series, bool injection, double initialLevel = std::nan(""));
// The point nearest a time in seconds from the logger's first sample (the earlier of two as near); an
// error for a time before the first or after the last point, or when the level does not recover for
// good after it.
StopResult StopAtSeconds(const DepthSeries &series, double seconds, bool injection,
                         double initialLevel = std::nan(""));
// The point nearest a time (the earlier of two as near), clamped to the series.
size_t NearestPoint(const DepthSeries &series, double seconds);

// The pieces the readings share with the stop: a running median of seven (the ends kept as they are),
// the noise of the points (the spread of the steps between neighbours, robust against spikes), and the
// points with their spikes taken out.
std::vector<double> RunningMedian7(const std::vector<double> &z);
double MedianOf(std::vector<double> values); // NaN of none
double NoiseOf(const std::vector<double> &z);
std::vector<double> WithoutSpikes(const std::vector<double> &z, const std::vector<double> &median,
                                  double noise);
