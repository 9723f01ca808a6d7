// SPDX-License-Identifier: GPL-3.0-or-later
// From a logger's samples to the recovery readings of a test: the depth to water of one value column,
// the moment the pump stopped (t' = 0), the levels at the reading times and the texts they give the
// recovery rows.
#pragma once

#include "loggerfile.h"
#include "testrecord.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// What a value column measures.
enum class LoggerValueKind {
    Level,    // the water level in m below ground, or below the casing top
    Head,     // the water head above the sensor in m
    Pressure, // the water pressure on the sensor in kPa
};

struct LoggerConversion
{
    LoggerValueKind kind = LoggerValueKind::Level;
    double sensorDepth = 0; // the sensor's depth GL-m, for a head or a pressure
    double casing = 0;      // how far the casing top stands above ground (m), for a level below it
};

// Pressure of one metre of water in kPa (standard gravity, water at 1 t/m³).
inline constexpr double KpaPerMetreOfWater = 9.80665;

// The depth to water GL-m that a value stands for.
double DepthToWater(double value, const LoggerConversion &conversion);

// Depth to water over time from one value column; samples without a value are left out.
struct DepthSeries
{
    std::vector<double> seconds;  // from the logger's first sample
    std::vector<double> depth;    // GL-m
    std::vector<uint32_t> sample; // the logger sample of each point
    size_t size() const { return seconds.size(); }
};

DepthSeries MakeDepthSeries(const LoggerData &data, size_t column, const LoggerConversion &conversion);

struct StopResult
{
    bool ok = false;
    size_t index = 0; // the point of the series at t' = 0
    QString error;    // Japanese
};

// The moment the pump stopped, found where the level turns and starts to recover: after the deepest
// level of a pumping test (test kind 0), after the highest of an injection (1). Single spikes and the
// noise of the plateau do not move it; the point where the level's course breaks is taken.
StopResult DetectStop(const DepthSeries &series, int testKind);
// The point nearest a time in seconds from the logger's first sample (the earlier of two as near); an
// error for a time before the first or after the last point, or when the level does not recover after it.
StopResult StopAtSeconds(const DepthSeries &series, double seconds, int testKind);
// The point nearest a time (the earlier of two as near), clamped to the series.
size_t NearestPoint(const DepthSeries &series, double seconds);

// When the recovery readings are taken.
struct ReadingTimes
{
    bool preset = true;        // at the preset times of the default-times button
    double everyMinutes = 1;   // otherwise every so many minutes
    double averageSeconds = 0; // > 0: each level the mean of the points within ±half of this around it
};

// What the import writes into the recovery rows, as the texts the boxes would show once left.
struct RecoveryImport
{
    std::array<QString, WindowRecoveryRows> timeText;  // t2(1..29); empty where no reading
    std::array<QString, WindowRecoveryRows> levelText; // wl2(1..29)
    int rows = 0;                                      // readings 1..rows are filled
    QString stableLevelText;                           // prewl(1) when the stable level is taken, else empty
    std::array<double, WindowRecoveryRows> minutes{};  // t' of each reading as shown
    std::array<double, WindowRecoveryRows> level{};    // the level before its mask
};

// The readings after the stop at the times asked, each level interpolated linearly between the two
// points around its time; rows past the last point stay empty. A spike (a point far off the running
// median of its neighbours) counts as that median. With times.averageSeconds > 0 a reading's level is
// the mean of the points within half that span either side of its time and not before the stop, the
// interpolated level where no point lies there. With stableLevel, the level of the point at t' = 0
// becomes the stable level.
RecoveryImport RecoveryReadings(const DepthSeries &series, size_t stop, const ReadingTimes &times,
                                bool stableLevel);

// The record as the main window leaves it once the import's texts stand in its boxes and the rows are
// counted: readings 1..29 from the texts (the rest of the record as it was, rows beyond the readings
// dropped), and the stable level with reading 0 when one was taken.
void ApplyRecoveryImport(TestRecord &record, const RecoveryImport &import);
