// SPDX-License-Identifier: GPL-3.0-or-later
// Logger files made from a known test: the level of a pumping (or injection) test from rest through
// the pumping to a long recovery, sampled at a given interval with noise and spikes, written in the
// layouts loggers use.
#pragma once

#include "testrecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace TestSupport {

// The drawdown while pumping is A·log10(1 + τ/c) (τ minutes since the pump started) and the residual
// drawdown after the stop A·log10(1 + tp/(t' + c)): straight against log(t/t') once t' is well above c.
struct LoggerCurve
{
    double initialLevel = 2.0; // GL-m at rest
    double restMinutes = 2;    // at rest before the pump starts
    double pumpMinutes = 60;   // tp
    double recoveryMinutes = 90;
    double slope = 1.5;   // A, m per power of ten
    double storage = 0.5; // c, minutes: how fast the first minutes of the recovery run
    bool injection = false;

    double drawdown(double minutesFromStart) const; // s or s' at that time (0 at rest)
    double depth(double minutesFromStart) const;    // the depth to water GL-m
    double stopMinutes() const { return restMinutes + pumpMinutes; }
    double endMinutes() const { return restMinutes + pumpMinutes + recoveryMinutes; }
};

struct LoggerSamples
{
    std::vector<double> seconds; // from the first sample
    std::vector<double> depth;   // GL-m, noise and spikes included
    size_t stop = 0;             // the last sample at or before the true stop
};

// Samples every interval seconds; Gaussian noise of the given spread (m) and spikes of ±0.5 m at
// random points, from a fixed seed.
LoggerSamples SampleCurve(const LoggerCurve &curve, double intervalSeconds, double noise = 0, int spikes = 0,
                          unsigned seed = 1);

struct LoggerLayout
{
    enum Time { DateSlash, DateDash, DateShort, DateAndClock, Clock, ElapsedSeconds, ElapsedMinutes };
    enum Value { Level, Head, Kpa };
    char delimiter = ',';
    enum Encoding { Utf8, Utf8Bom, Cp932 } encoding = Utf8;
    bool metadata = true; // lines about the instrument before the data
    bool header = true;
    Time time = DateSlash;
    Value value = Level;
    double sensorDepth = 10;       // for a head or a pressure
    double casing = 0;             // for a level below the casing top
    bool secondColumn = true;      // a temperature column after the value
    bool temperatureFirst = false; // that column before the value
    bool crlf = true;
};

// The file a logger with that layout would write for the samples; the first sample at 2026-05-10
// 23:40:00, so that the day changes during the test.
QByteArray LoggerFileBytes(const LoggerSamples &samples, const LoggerLayout &layout);

// The test as it was with the recovery readings and the stable level of another, for the check that an
// import changed nothing else.
TestRecord WithRecoveryOf(const TestRecord &test, const TestRecord &readings);

} // namespace TestSupport
