// SPDX-License-Identifier: GPL-3.0-or-later
// From a logger's samples to the recovery readings of a test: the depth to water of one value column
// (its unit, what it measures, the atmosphere taken off a pressure that includes it, and the checks that
// no absurd level gets through), the levels at the reading times and the texts they give the recovery
// rows. The moment the pump stopped is found in loggerstop.h.
#pragma once

#include "core/loggerfile.h"
#include "core/testrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// What a value column measures.
enum class LoggerValueKind {
    Level,    // the depth to water in m below ground, or below the casing top
    Head,     // the water above the sensor
    Pressure, // the water pressure on the sensor, turned into a head
};

// The atmosphere taken off a pressure (or a head) that includes it.
struct LoggerAtmosphere
{
    enum class Source { None, Constant, Barometer } source = Source::None;
    double kpa = 0;                        // Constant
    const LoggerData *barometer = nullptr; // Barometer: a barometric logger's file, its first pressure column
};

struct LoggerConversion
{
    LoggerValueKind kind = LoggerValueKind::Level;
    double sensorDepth = 0; // the sensor's depth GL-m, for a head or a pressure
    double casing = 0;      // how far the casing top stands above ground (m), for a level below it
    LoggerUnit unit = LoggerUnit::Unknown; // Unknown: m for a level or a head, kPa for a pressure
    LoggerAtmosphere atmosphere;
};

// Depth to water over time from one value column; samples without a value are left out.
struct DepthSeries
{
    std::vector<double> seconds;  // from the logger's first sample
    std::vector<double> depth;    // GL-m
    std::vector<uint32_t> sample; // the logger sample of each point
    size_t size() const { return seconds.size(); }
};

// The series as the conversion gives it, without the checks below and with a constant atmosphere (or
// none).
DepthSeries MakeDepthSeries(const LoggerData &data, size_t column, const LoggerConversion &conversion);

// What a column measures when the user does not say: a pressure when its name or unit says so, a head
// when its name says so (or its unit is a water column), else a level.
LoggerValueKind InferredValueKind(const LoggerColumn &column, LoggerUnit unit);

// What the user chose for the import; what is not chosen the file decides.
struct LoggerChoice
{
    std::optional<size_t> column;        // default: DefaultLoggerColumn
    std::optional<LoggerValueKind> kind; // default: what the column says, a level when it says nothing
    std::optional<LoggerUnit> unit;      // default: the file's unit for the column
    std::optional<double> sensorDepth;   // needed for a head or a pressure
    double casing = 0;
    LoggerAtmosphere atmosphere;
};

// What the user can do about a refused import, named in the words of the window or of hytrace-cli.
enum class LoggerFix { None, Column, Kind, Unit, SensorDepth, Atmosphere, TestKind, Stop };
QString LoggerFixText(LoggerFix fix, bool commandLine);

// The series ready for the stop and the readings, with how it was made.
struct PreparedSeries
{
    bool ok = false;
    QString error; // Japanese: what is wrong and the likely cause
    LoggerFix fix = LoggerFix::None;
    size_t column = 0;
    LoggerConversion conversion; // the kind and the unit in force
    QString unitFrom;            // "列名", "ファイルの情報", "指定", "既定"
    DepthSeries series;
    int outOfWaterAtStart = 0, outOfWaterAtEnd = 0; // samples left out: the sensor above the water
    // The error with what to do about it, for a message.
    QString message(bool commandLine) const;
};

// The depth series of the column chosen, refused with a reason when it would be absurd: a pressure that
// includes the atmosphere without one to take off, a depth to water more than MaxAboveGround above the
// ground, below the sensor or deeper than MaxDepthToWater (no borehole is tested this way with its water
// so deep; a level in cm or mm read as metres is), a jump of more than MaxJump between two points, a
// unit that does not fit what the column measures. (A level below the tested interval is no absurdity:
// the hole may go on below it.) Samples at the start and the end where the
// sensor was above the water (no head on it) are left out.
PreparedSeries PrepareLoggerSeries(const LoggerData &data, const LoggerChoice &choice);
inline constexpr double MaxAboveGround = 3.0;    // m
inline constexpr double MaxJump = 20.0;          // m between two points
inline constexpr double MaxDepthToWater = 200.0; // m

// How a reading's level is taken from the points around its time.
enum class ReadingLevel {
    // The default: the value at t' of a parabola fitted by least squares against log t' to the points
    // whose t' lies from t'/SmoothingRatio to t'·SmoothingRatio (narrowed alike on both sides where the
    // samples end within it): the window grows with t', so the first, fast minutes stay sharp and the
    // late, slow ones lose their noise, and the parabola follows the curve of the recovery in it. With
    // fewer than SmoothingPoints points there, the level between the two points around t'.
    Smoothed,
    Interpolated, // the level on the straight line between the two points around t'
    Mean,         // the mean of the points within meanSeconds/2 either side of t', not before the stop
};
inline constexpr double SmoothingRatio = 2.0;
inline constexpr size_t SmoothingPoints = 4;

// When the recovery readings are taken, and how.
struct ReadingTimes
{
    bool preset = true;      // at the preset times of the default-times button
    double everyMinutes = 1; // otherwise every so many minutes
    ReadingLevel level = ReadingLevel::Smoothed;
    double meanSeconds = 0; // for ReadingLevel::Mean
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
    std::vector<QString> skipped; // reading times (as the boxes write them) left out: no samples there
};

// The readings after the stop at the times asked; rows past the last point stay empty. A spike (a point
// far off the running median of its neighbours) counts as that median. A reading time that falls in a
// gap of the samples (the points around it more than GapSteps of the sampling interval there apart) is
// left out, never bridged, and the following times take its row. With stableLevel, the level of the
// point at t' = 0 becomes the stable level.
RecoveryImport RecoveryReadings(const DepthSeries &series, size_t stop, const ReadingTimes &times,
                                bool stableLevel);
inline constexpr double GapSteps = 4;

// Whether the import writes row i of the readings (0..29) and so clears its ignore mark: a mark
// belongs to the reading it was set on, and the import brings other readings.
bool ImportClearsMark(const RecoveryImport &import, int row);
// The rows with an ignore mark in the record that the import clears.
std::vector<int> MarksClearedByImport(const TestRecord &record, const RecoveryImport &import);

// The record as the main window leaves it once the import's texts stand in its boxes and the rows are
// counted: readings 1..29 from the texts (the rest of the record as it was, rows beyond the readings
// dropped), their ignore marks cleared, and the stable level with reading 0 when one was taken.
void ApplyRecoveryImport(TestRecord &record, const RecoveryImport &import);

// The lines that tell what the import did beyond the readings: marks cleared (the rows numbered as the
// main window numbers them, reading 0 in row 1), values skipped as
// over-range, rows dropped as copies, reading times left out for a gap, samples left out with the
// sensor above the water.
QStringList LoggerImportSummary(const LoggerData &data, const PreparedSeries &prepared,
                                const RecoveryImport &import, const std::vector<int> &clearedMarks);
