// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery analysis: the per-reading values derived from a test, and the moving-window fit of
// s' against log10 of t/t' (or t') whose steepest line gives the conductivity
// k = 2.3 Q / (4 pi L ds'). Computes in double precision and stores single-precision results.
#pragma once

#include "core/testrecord.h"

#include <QString>
#include <array>
#include <vector>

struct AnalysisResult
{
    float TotalVolume = 0;                           // litres over the counted rate rows
    float MeanRate = 0;                              // litres/min (derivation from a record only)
    float Drawdown = 0;                              // m, |InitialLevel - StableLevel|
    std::array<float, MaxReading + 1> RecElapsed{};  // t of reading i, min
    std::array<float, MaxReading + 1> RecAbscissa{}; // t/t' (method 0) or t' (method 1)
    std::array<float, MaxReading + 1> RecResidual{}; // s' of reading i, m
    int UsedPointCount = 0;
    float DeltaS = 0;           // cm per power of ten, signed
    float Intercept = 0;        // cm at log10 of the abscissa = 0
    float RateCm3s = 0;         // cm3/s
    float IntervalLengthCm = 0; // cm, signed
    float Conductivity = 0;     // cm/s
    // How well the readings of DeltaS's window fix its slope: their number and the slope's standard
    // error from their scatter about the line, cm per power of ten (not a number for two readings,
    // which leave no scatter to judge by).
    int DeltaSPoints = 0;
    float DeltaSStdError = 0;
};

// Which of the main window's boxes hold text: the rate volume boxes q1(1..8) and the recovery level
// boxes wl2(1..29). Only these decide the row counts.
struct WindowFill
{
    std::array<bool, WindowRateRows + 1> rateVolumeFilled{};    // index 1..8
    std::array<bool, WindowRecoveryRows> recoveryLevelFilled{}; // index 1..29
};

// Counts the filled rows as the main window shows them, stores the counts in the record and derives
// the per-reading values.
void DeriveFromWindow(TestRecord &record, AnalysisResult &result, const WindowFill &fill);

// The same values from the counts the record holds, plus MeanRate.
void DeriveFromRecord(const TestRecord &record, AnalysisResult &result);

// The derived values every page and list shows, each computed here alone.
// The end of pumping: the end time of the last counted rate row, minutes.
double PumpingEnd(const TestRecord &record);
// The mean rate, l/min: the volume of the counted rate rows over the end of pumping, in double precision
// and not rounded to a single-precision value (one too large for it stays so). Not finite without
// pumping time.
double MeanRate(const TestRecord &record, const AnalysisResult &derived);
// The length of the tested interval, m: bottom minus top, signed (negative when the bottom lies above
// the top); k divides by it.
double IntervalLength(const TestRecord &record);
// The length without its sign as a single-precision value, m: what a rate per metre divides by and what
// the data sheet's L shows.
float IntervalSpan(const TestRecord &record);
// The rate the lists show: the mean rate, or per metre of interval when perMetre is set. Not finite
// when it cannot be computed (no pumping time, an interval of no length).
float ListRate(const TestRecord &record, const AnalysisResult &derived, bool perMetre);
// The last recovery reading, RecLevel[RecRowCount] with the count kept within the table.
float LastRecoveryLevel(const TestRecord &record);

// The texts of a positive, finite k: mantissa "0.00" and power-of-ten exponent "0" (9.996E-05 gives
// "10.00" and "-5").
void ConductivityTexts(float conductivity, QString *mantissa, QString *exponent);

// Why a fit gave no k.
enum class FitFailure {
    None,
    MarkedImpossible,    // FitPoints holds 999 before the fit
    BadFitPoints,        // FitPoints is not a finite number
    TooFewReadings,      // fewer used readings than fit points: no window at all
    AbscissaNotPositive, // a used reading's t/t' (or t') is not a positive finite number
    EqualAbscissas,      // a window whose abscissae are all equal
    Flat,                // every window's slope is 0: s' the same in each window, the level does not move
    NoPumpingTime,       // the last rate time is 0
    NoConductivity,      // no interval length, or k not positive (bottom above top, negative volume)
};

// One window of the moving fit: its first and last used reading (reading numbers of the record) and
// its line s' = intercept + deltaS x log10(abscissa), s' in cm. r2 is the coefficient of
// determination; not a number when every s' of the window is the same.
struct FitWindow
{
    int firstReading = 0;
    int lastReading = 0;
    double deltaS = 0;
    double intercept = 0;
    double r2 = 0;
};

// What the fit tried: every window in order and the one whose line gave DeltaS (-1 when none did).
struct FitDetails
{
    std::vector<FitWindow> windows;
    int chosen = -1;
    FitFailure failure = FitFailure::None;
};

// The moving-window fit and k. On failure sets FitPoints to 999 and returns false; values of the steps
// already done stay (RateText may be new while the k texts are not). details, when given, receives
// the windows tried up to the end or the failure, the chosen one and the reason of a failure.
bool FitRecovery(TestRecord &record, AnalysisResult &result, FitDetails *details = nullptr);

// The result texts a test file carries, as the analysis of this derived record gives them: RateText,
// KMantissaText and KExponentText as the fit writes them, all three empty when the test cannot be
// analysed (marked so, or its fit fails). The fit runs on a copy: nothing else of the record changes, its
// fit points included. A test saved thus never carries the k of another test.
void StoreResultTexts(TestRecord &record, const AnalysisResult &derived);

// Why a test cannot be analysed, in the data sheet's words, for a derived record marked so or whose fit
// failed: a tested interval whose bottom is not below its top; no reading to fit (none, or every one
// ignored); a level that does not move (every used reading has the same s', so every window is flat and
// Δs' is 0); otherwise the rate, large or small against 2 l/min (meanRate), as the cause.
QString NotAnalysableReason(const TestRecord &record, const AnalysisResult &derived, float meanRate);

// Whether the used readings of a derived record are at least two and all have the same s'.
bool RecoveryIsFlat(const TestRecord &record, const AnalysisResult &derived);

// k of the derived record fitted with another number of fit points by the same rule, on a copy: the
// record and its texts stay as they are. Not a number where that fit fails.
double ConductivityWithFitPoints(const TestRecord &record, const AnalysisResult &derived, int fitPoints);
