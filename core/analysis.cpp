// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/analysis.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

void derive(const TestRecord &r, AnalysisResult &a)
{
    double total = 0;
    for (int i = 1; i <= r.RateRowCount; ++i)
        total += static_cast<double>(r.RateVolume[i]);
    a.TotalVolume = static_cast<float>(total);
    a.Drawdown = static_cast<float>(std::fabs(static_cast<double>(r.InitialLevel) - r.StableLevel));
    const double pumpEnd = PumpingEnd(r);
    for (int i = 1; i <= r.RecRowCount; ++i) {
        a.RecElapsed[i] = static_cast<float>(pumpEnd + r.RecTime[i]);
        // A reading at t' = 0 under method 0 has no finite t/t' (infinite, or 0/0); it is kept as the
        // division gives it, and any fit over it fails.
        a.RecAbscissa[i] = r.Method == 0
                               ? static_cast<float>(static_cast<double>(a.RecElapsed[i]) / r.RecTime[i])
                               : r.RecTime[i];
        a.RecResidual[i] = static_cast<float>(std::fabs(static_cast<double>(r.RecLevel[i]) - r.InitialLevel));
    }
}

bool fail(TestRecord &r, FitDetails *details, FitFailure why)
{
    r.FitPoints = AnalysisImpossible;
    // The first cause found stays: no window (or only flat ones) is why k then has no divisor.
    if (details && details->failure == FitFailure::None) details->failure = why;
    return false;
}

// The coefficient of determination of a window's line from its centred sums; not a number for a
// window of equal s'.
double determination(double lxx, double lxy, double lyy)
{
    if (!(lyy > 0)) return std::nan("");
    return std::min(1.0, lxy * lxy / (lxx * lyy));
}

// The standard error of the slope b of n points x, y: sqrt(sum (y - yhat)^2 / (n - 2) / sum (x - xbar)^2),
// from the centred values, which keep a near-perfect line's tiny scatter. Not a number for n < 3.
double slopeStandardError(const double *x, const double *y, int n, double b)
{
    if (n < 3) return std::nan("");
    double mx = 0, my = 0;
    for (int k = 0; k < n; ++k) {
        mx += x[k];
        my += y[k];
    }
    mx /= n;
    my /= n;
    double sxx = 0, sse = 0;
    for (int k = 0; k < n; ++k) {
        const double dx = x[k] - mx;
        const double e = (y[k] - my) - b * dx;
        sxx += dx * dx;
        sse += e * e;
    }
    return std::sqrt(sse / (n - 2) / sxx);
}

} // namespace

void DeriveFromWindow(TestRecord &record, AnalysisResult &result, const WindowFill &fill)
{
    int rate = 0;
    while (rate < WindowRateRows && fill.rateVolumeFilled[static_cast<size_t>(rate + 1)])
        ++rate;
    int rec = 0;
    while (rec < WindowRecoveryRows - 1 && fill.recoveryLevelFilled[static_cast<size_t>(rec + 1)])
        ++rec;
    record.RateRowCount = rate;
    record.RecRowCount = rec;
    derive(record, result);
}

void DeriveFromRecord(const TestRecord &record, AnalysisResult &result)
{
    derive(record, result);
    result.MeanRate = static_cast<float>(MeanRate(record, result));
}

double PumpingEnd(const TestRecord &record)
{
    return record.RateTime[record.RateRowCount];
}

double MeanRate(const TestRecord &record, const AnalysisResult &derived)
{
    return static_cast<double>(derived.TotalVolume) / PumpingEnd(record);
}

double IntervalLength(const TestRecord &record)
{
    return static_cast<double>(record.DepthBottom) - record.DepthTop;
}

float IntervalSpan(const TestRecord &record)
{
    // The exact difference of two single-precision depths rounded once, as their float subtraction gives.
    return static_cast<float>(std::fabs(IntervalLength(record)));
}

float ListRate(const TestRecord &record, const AnalysisResult &derived, bool perMetre)
{
    if (!perMetre) return derived.MeanRate;
    return derived.MeanRate / IntervalSpan(record);
}

float LastRecoveryLevel(const TestRecord &record)
{
    return record.RecLevel[static_cast<size_t>(std::clamp(record.RecRowCount, 0, MaxReading))];
}

void ConductivityTexts(float conductivity, QString *mantissa, QString *exponent)
{
    const double k = conductivity;
    const double e = std::floor(std::log(k) / std::log(10.0));
    *exponent = FormatMask(e, Mask::Whole);
    // As with the mean rate, the mantissa of a single-precision k rounds its own digits: a k held as
    // 1.835E-03 reads 1.84, not the 1.8349999 of the double's residue.
    *mantissa = FormatMask(static_cast<float>(k / std::pow(10.0, e)), Mask::D2);
}

namespace {

// The fit; the texts (RateText and the k texts) only when asked for.
bool fitRecovery(TestRecord &r, AnalysisResult &a, FitDetails *details, bool writeTexts)
{
    if (details) *details = FitDetails{};
    // 1. Fewer than two points make no line: take the usual four. A fractional count (typed in the
    //    window) is used by its whole part, both for the window and for the sums' divisor.
    if (!std::isfinite(r.FitPoints)) return fail(r, details, FitFailure::BadFitPoints);
    if (r.FitPoints <= 1) r.FitPoints = 4;
    const double n = std::floor(static_cast<double>(r.FitPoints));

    // 2., 3. The used readings in order.
    a.DeltaS = 0;
    a.UsedPointCount = 0;
    a.DeltaSPoints = 0;
    a.DeltaSStdError = std::nanf("");
    // Each point's logarithm once, for all the windows it stands in (the windows check the points).
    std::array<double, MaxReading + 1> X{}, Y{}, logX{};
    std::array<int, MaxReading + 1> reading{};
    for (int i = 1; i <= r.RecRowCount; ++i) {
        if (r.isIgnored(static_cast<size_t>(i))) continue;
        const int k = ++a.UsedPointCount;
        X[k] = a.RecAbscissa[i];
        Y[k] = a.RecResidual[i];
        logX[k] = X[k] > 0 ? std::log10(X[k]) : 0;
        reading[k] = i;
    }
    if (details && a.UsedPointCount < n) details->failure = FitFailure::TooFewReadings;

    // 4. One line per window of n successive used points; the steepest wins, the first on a tie.
    double best = 0, bestIntercept = 0;
    int bestStart = -1;
    const int points = static_cast<int>(std::min(n, static_cast<double>(MaxReading + 1)));
    for (int j = 0; j + n <= a.UsedPointCount; ++j) {
        double sx = 0, sxx = 0, sy = 0, sxy = 0, syy = 0;
        bool allEqual = true, flat = true;
        for (int k = j + 1; k <= j + points; ++k) {
            if (!(X[k] > 0) || !std::isfinite(X[k]) || !std::isfinite(Y[k]))
                return fail(r, details, FitFailure::AbscissaNotPositive); // log10 needs a positive abscissa
            if (X[k] != X[j + 1]) allEqual = false;
            if (Y[k] != Y[j + 1]) flat = false;
            const double x = logX[k];
            const double y = 100.0 * Y[k];
            sx += x;
            sxx += x * x;
            sy += y;
            sxy += x * y;
            syy += y * y;
        }
        const double lxx = sxx - sx * sx / n;
        const double lxy = sxy - sy * sx / n;
        if (allEqual || lxx == 0 || !std::isfinite(lxx)) return fail(r, details, FitFailure::EqualAbscissas);
        // A window of one s' is flat: its slope is 0, not the rounding residue of the sums, whose k would
        // be some 10^11 cm/sec with a Δs' shown as 0.0.
        const double b = flat ? 0.0 : lxy / lxx;
        const double intercept = sy / n - (sx / n) * b;
        if (!std::isfinite(b) || !std::isfinite(intercept))
            return fail(r, details, FitFailure::AbscissaNotPositive);
        const bool steeper = std::fabs(b) > std::fabs(best);
        if (steeper) {
            best = b;
            bestIntercept = intercept;
            bestStart = j;
        }
        if (details) {
            details->windows.push_back({reading[j + 1], reading[j + points], b, intercept,
                                        determination(lxx, lxy, syy - sy * sy / n)});
            if (steeper) details->chosen = static_cast<int>(details->windows.size()) - 1;
        }
    }
    if (details && a.UsedPointCount >= n && best == 0) details->failure = FitFailure::Flat;
    a.DeltaS = static_cast<float>(best);
    a.Intercept = static_cast<float>(bestIntercept);
    if (bestStart >= 0) {
        std::array<double, MaxReading + 1> y{};
        for (int k = 0; k < points; ++k)
            y[k] = 100.0 * Y[bestStart + 1 + k];
        a.DeltaSPoints = points;
        a.DeltaSStdError =
            static_cast<float>(slopeStandardError(&logX[bestStart + 1], y.data(), points, best));
    }

    // 5., 6. Mean rate Q in cm3/s and as litres per minute.
    const double pumpEnd = PumpingEnd(r);
    if (pumpEnd == 0 || !std::isfinite(pumpEnd)) return fail(r, details, FitFailure::NoPumpingTime);
    const double q = static_cast<double>(a.TotalVolume) * 1000.0 / (pumpEnd * 60.0);
    if (!std::isfinite(q)) return fail(r, details, FitFailure::NoPumpingTime);
    a.RateCm3s = static_cast<float>(q);
    // The mean rate is a single-precision value like the volumes it comes from: its text rounds the
    // digits of that value (31.4 l over 8 min is 3.925, shown "3.93"), not the double's residue.
    if (writeTexts) r.RateText = FormatMask(static_cast<float>(MeanRate(r, a)), Mask::D2);

    // 7., 8. Interval length L and k = 2.3 Q / (4 x 3.14159 x L x |ds'|).
    a.IntervalLengthCm = static_cast<float>(IntervalLength(r) * 100.0);
    const double denominator =
        4.0 * 3.14159 * static_cast<double>(a.IntervalLengthCm) * std::fabs(static_cast<double>(a.DeltaS));
    if (denominator == 0) return fail(r, details, FitFailure::NoConductivity);
    const double k = 2.3 * static_cast<double>(a.RateCm3s) / denominator;
    if (!std::isfinite(k)) return fail(r, details, FitFailure::NoConductivity);
    a.Conductivity = static_cast<float>(k);

    // 9., 10. Exponent and mantissa texts.
    const double kk = a.Conductivity;
    if (!(kk > 0) || !std::isfinite(kk)) return fail(r, details, FitFailure::NoConductivity);
    if (writeTexts) ConductivityTexts(a.Conductivity, &r.KMantissaText, &r.KExponentText);
    return true;
}

} // namespace

bool FitRecovery(TestRecord &record, AnalysisResult &result, FitDetails *details)
{
    return fitRecovery(record, result, details, true);
}

void StoreResultTexts(TestRecord &record, const AnalysisResult &derived)
{
    TestRecord r = record;
    AnalysisResult a = derived;
    r.RateText.clear();
    r.KMantissaText.clear();
    r.KExponentText.clear();
    const bool fitted = !r.analysisImpossible() && fitRecovery(r, a, nullptr, true);
    record.RateText = fitted ? r.RateText : QString();
    record.KMantissaText = fitted ? r.KMantissaText : QString();
    record.KExponentText = fitted ? r.KExponentText : QString();
}

bool RecoveryIsFlat(const TestRecord &record, const AnalysisResult &derived)
{
    int used = 0;
    float first = 0;
    const int rows = std::clamp(record.RecRowCount, 0, MaxReading);
    for (int i = 1; i <= rows; ++i) {
        if (record.isIgnored(static_cast<size_t>(i))) continue;
        const float s = derived.RecResidual[static_cast<size_t>(i)];
        if (used++ == 0)
            first = s;
        else if (s != first)
            return false;
    }
    return used >= 2;
}

QString NotAnalysableReason(const TestRecord &record, const AnalysisResult &derived, float meanRate)
{
    if (!(IntervalLength(record) > 0)) return QStringLiteral("試験区間が不正のため解析不能");
    bool anyUsed = false;
    const int rows = std::clamp(record.RecRowCount, 0, MaxReading);
    for (int i = 1; i <= rows && !anyUsed; ++i)
        anyUsed = !record.isIgnored(static_cast<size_t>(i));
    if (!anyUsed) return QStringLiteral("回復水位の読みがないため解析不能");
    if (RecoveryIsFlat(record, derived)) return QStringLiteral("回復水位が変化しないため解析不能");
    const bool large = meanRate >= 2;
    if (!record.isInjection())
        return large ? QStringLiteral("揚水量が多量のため解析不能")
                     : QStringLiteral("揚水量が極少のため解析不能");
    return large ? QStringLiteral("注入量が多量のため解析不能")
                 : QStringLiteral("注入量が極少のため解析不能");
}

double ConductivityWithFitPoints(const TestRecord &record, const AnalysisResult &derived, int fitPoints)
{
    TestRecord r = record;
    AnalysisResult a = derived;
    r.FitPoints = static_cast<float>(fitPoints);
    return fitRecovery(r, a, nullptr, false) ? static_cast<double>(a.Conductivity) : std::nan("");
}
