// SPDX-License-Identifier: GPL-3.0-or-later
// Logger files made from a known test: the level of a pumping (or injection) test from rest through
// the pumping to a long recovery, sampled at a given interval with noise and spikes, written in the
// layouts loggers use: plain tables, and the exports of Solinst, In-Situ, Van Essen and HOBOware as
// their public descriptions give them (made here, never taken from a maker's file).
#pragma once

#include "core/loggerfile.h"
#include "core/testrecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace TestSupport {

// The drawdown while pumping is A·log10(1 + τ/c) (τ minutes since the pump started) and the residual
// drawdown after the stop A·log10(1 + tp/(t' + c)): straight against log(t/t') once t' is well above c.
// A pause superposes a stop and a restart; a surge adds a hump at the start; a plateau replaces the
// pumped course by a level that settles (the pump draws the level down to its intake).
struct LoggerCurve
{
    double initialLevel = 2.0; // GL-m at rest
    double restMinutes = 2;    // at rest before the pump starts
    double pumpMinutes = 60;   // tp
    double recoveryMinutes = 90;
    double slope = 1.5;   // A, m per power of ten
    double storage = 0.5; // c, minutes: how fast the first minutes of the recovery run
    bool injection = false;
    double surge = 0;          // m the level falls further, at its deepest surgeMinutes after the start
    double surgeMinutes = 2;   //
    double plateau = 0;        // m: the pumped drawdown settles at this, with the time constant below
    double plateauMinutes = 3; //
    double pauseAt = 0;        // minutes after the start the pump stops for pauseMinutes (0: no pause)
    double pauseMinutes = 0;   //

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
    double stopSeconds = 0;      // the true stop
};

// Samples every interval seconds from firstSeconds on; Gaussian noise of the given spread (m) and spikes
// of ±0.5 m at random points, from a fixed seed.
LoggerSamples SampleCurve(const LoggerCurve &curve, double intervalSeconds, double noise = 0, int spikes = 0,
                          unsigned seed = 1, double firstSeconds = 0);

struct LoggerLayout
{
    enum Time {
        DateSlash,      // 2026/05/10 23:40:00
        DateDash,       // 2026-05-10 23:40:00.5
        DateShort,      // 2026/5/10 23:40
        DateAndClock,   // 2026/05/10, 23:40:00 in two fields
        Clock,          // 23:40:00
        ElapsedSeconds, //
        ElapsedMinutes, //
        DayFirstSlash,  // 10/05/2026 23:40:00
        DayFirstDot,    // 10.05.2026 23:40:00
        MonthFirstAmPm, // 05/10/2026 11:40:00 PM
        TwoDigitYear,   // 26/05/10 23:40:00
        IsoZone,        // 2026-05-10T23:40:00+09:00
    };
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
    QString valueName;     // the value column's name when not the usual one
    double valueScale = 1; // the value written in another unit (100: a level in cm)
};

// The file a logger with that layout would write for the samples; the first sample at 2026-05-10
// 23:40:00, so that the day changes during the test.
QByteArray LoggerFileBytes(const LoggerSamples &samples, const LoggerLayout &layout);

// The atmosphere over the tests of the makers' files (kPa): 101.3 with a slow swing of ±0.4 over
// twelve hours, seconds counted from their first sample.
double AtmosphereKpa(double seconds);

// A maker's export of the samples: the first sample at 2026-05-13 09:00:00.
struct MakerLayout
{
    LoggerMaker maker = LoggerMaker::SolinstCsv;
    QString unit = QStringLiteral("m"); // of the water channel, as the maker spells it
    bool absolute = false;              // the atmosphere (AtmosphereKpa) is in the values
    double sensorDepth = 12;            // GL-m
    bool semicolon = false;             // ";" (Solinst: with decimal commas) instead of ","
    bool yearFirst = false;             // HOBOware: "26/05/13 09:00:00" instead of "05/13/26 09:00:00 AM"
    // The data's own faults: no rows from gapFrom to gapTo (seconds), over-range codes at the samples
    // listed, a temperature only on every tenth row, the first rows written again at the end.
    double gapFrom = -1, gapTo = -1;
    std::vector<size_t> overRange;
    bool sparseTemperature = false;
    int mergedRows = 0;
};

QByteArray MakerFileBytes(const LoggerSamples &samples, const MakerLayout &layout);
// A barometric logger's file of the maker every 15 minutes from an hour before the first second to an
// hour after the last: the atmosphere of AtmosphereKpa, in the barometer's own unit.
QByteArray BarometerFileBytes(double firstSeconds, double lastSeconds, LoggerMaker maker);

// The bytes of a logger's file read as ReadLoggerFile reads the file.
LoggerReadResult ReadLoggerBytes(const QByteArray &bytes, LoggerData &data);

// The pumping (or injection) test of the curve: 600 litres over its pumping time on the interval
// 10-12 m, its level before pumping and its level at the stop as the stable level.
TestRecord CurveTest(const LoggerCurve &curve);
// k of the test's recovery readings; 0 when they give none.
double RecoveryConductivity(TestRecord test);
// k of CurveTest from the exact levels of the curve at the preset times.
double ExactConductivity(const LoggerCurve &curve);

// The test as it was with the recovery readings and the stable level of another, for the check that an
// import changed nothing else.
TestRecord WithRecoveryOf(const TestRecord &test, const TestRecord &readings);

} // namespace TestSupport
