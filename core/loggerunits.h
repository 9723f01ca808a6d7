// SPDX-License-Identifier: GPL-3.0-or-later
// What a logger's column measures and in which unit: read from the column's name or the file's notes on
// its channels, and the factor that turns a value into metres of water.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

enum class LoggerUnit {
    Unknown,
    Metre,
    Centimetre,
    Millimetre,
    Foot,
    Inch,
    Kilopascal,
    Pascal,
    Hectopascal,
    Bar,
    Millibar,
    Psi,
    MetreOfWater,
    CentimetreOfWater,
    InchOfWater,
};

// Pressure of one metre of water in kPa (standard gravity, water at 1 t/m³), and of one psi.
inline constexpr double KpaPerMetreOfWater = 9.80665;
inline constexpr double KpaPerPsi = 6.894757;

// Metres of water (or of length) that one of the unit stands for; 1 for Unknown.
double MetresOfWaterPer(LoggerUnit unit);
// Whether the unit is one of pressure (kPa, psi, …) rather than of length or of a water column.
bool IsPressureUnit(LoggerUnit unit);
// Whether the unit is one of a water column (mH2O, cmH2O, inH2O).
bool IsWaterColumnUnit(LoggerUnit unit);
// The unit as the program writes it: "m", "cm", "kPa", "psi", "cmH2O", …; empty for Unknown.
QString UnitName(LoggerUnit unit);
// The unit a text names ("cm", "Meters", "PSIA", "cm H2O", "ｍ"), with whether it says absolute (psia)
// or gauge (psig); nullopt for a text that names no unit.
struct UnitOfText
{
    LoggerUnit unit = LoggerUnit::Unknown;
    bool absolute = false;
    bool gauge = false;
};
std::optional<UnitOfText> ParseUnit(QStringView text);
// The unit named in a column's name: in brackets ("水位(m)", "Water head[cm]", "Pressure (PSI)"), after
// a comma ("Abs Pres, kPa (LGR S/N: …)") or as its last word ("LEVEL m").
std::optional<UnitOfText> UnitInName(QStringView name);

// What a column holds, as its name says.
enum class LoggerMeasure {
    Unknown,
    Level,    // a depth to water below a reference (ground, casing top)
    Head,     // water above the sensor
    Pressure, // the pressure on the sensor
    Temperature,
    Conductivity,
    Battery,
    Record,    // a running number of the samples
    SubSecond, // milliseconds (or hundreds of them) of the sample's time
    Elapsed,   // a time since the start, beside a date and time
};

// The measure a name says; solinst: the file is a Solinst Levelogger's, whose LEVEL is the water above
// the sensor.
LoggerMeasure MeasureOfName(QStringView name, bool solinst = false);
// Whether the measure is one the import can take as a water level (level, head or pressure).
bool IsWaterMeasure(LoggerMeasure measure);
// Whether a name says the pressure includes the atmosphere ("Abs Pres", "absolute", "絶対圧").
bool NameSaysAbsolute(QStringView name);
// The factor of a sub-second column to seconds: 0.001 for "ms", 0.1 for "100 ms".
double SubSecondFactor(QStringView name);
