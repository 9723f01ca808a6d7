// The recovery analysis: the per-reading values derived from a test, and the moving-window fit of
// s' against log10 of t/t' (or t') whose steepest line gives the conductivity
// k = 2.3 Q / (4 pi L ds'). Computes in double precision and stores single-precision results.
#pragma once

#include "testrecord.h"

#include <QString>
#include <array>

struct AnalysisResult
{
    float TotalVolume = 0;      // litres over the counted rate rows
    float MeanRate = 0;         // litres/min (derivation from a record only)
    float Drawdown = 0;         // m, |InitialLevel - StableLevel|
    std::array<float, MaxReading + 1> RecElapsed{};  // t of reading i, min
    std::array<float, MaxReading + 1> RecAbscissa{}; // t/t' (method 0) or t' (method 1)
    std::array<float, MaxReading + 1> RecResidual{}; // s' of reading i, m
    int UsedPointCount = 0;
    float DeltaS = 0;           // cm per power of ten, signed
    float Intercept = 0;        // cm at log10 of the abscissa = 0
    float RateCm3s = 0;         // cm3/s
    float IntervalLengthCm = 0; // cm, signed
    float Conductivity = 0;     // cm/s
};

// Which of the main window's boxes hold text: the rate volume boxes q1(1..8) and the recovery level
// boxes wl2(1..29). Only these decide the row counts.
struct WindowFill
{
    std::array<bool, WindowRateRows + 1> rateVolumeFilled{};       // index 1..8
    std::array<bool, WindowRecoveryRows> recoveryLevelFilled{};    // index 1..29
};

// Counts the filled rows as the main window shows them, stores the counts in the record and derives
// the per-reading values.
void DeriveFromWindow(TestRecord &record, AnalysisResult &result, const WindowFill &fill);

// The same values from the counts the record holds, plus MeanRate.
void DeriveFromRecord(const TestRecord &record, AnalysisResult &result);

// The texts of a positive, finite k: mantissa "0.00" and power-of-ten exponent "0" (9.996E-05 gives
// "10.00" and "-5").
void ConductivityTexts(float conductivity, QString *mantissa, QString *exponent);

// The moving-window fit and k. On failure sets FitPoints to 999 and returns false; values of the steps
// already done stay (RateText may be new while the k texts are not).
bool FitRecovery(TestRecord &record, AnalysisResult &result);
