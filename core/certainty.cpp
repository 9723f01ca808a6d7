// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/certainty.h"

namespace {

// The continued fraction of the incomplete beta function (modified Lentz), for x < (a + 1) / (a + b + 2),
// where it converges fast.
double betaFraction(double a, double b, double x)
{
    constexpr double tiny = 1e-300;
    constexpr double epsilon = 1e-16;
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1;
    double d = 1 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < epsilon) break;
    }
    return h;
}

// The regularized incomplete beta function I_x(a, b), 0 <= x <= 1.
double regularizedBeta(double a, double b, double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

// P(T > t) for t >= 0: half of I_x(df / 2, 1 / 2) at x = df / (df + t^2), or of 1 - I_y(1 / 2, df / 2)
// at y = 1 - x = t^2 / (df + t^2), whichever of x and y is the small one and so is held to full precision.
double upperTail(double t, double df)
{
    const double x = df / (df + t * t);
    if (x < 0.5) return 0.5 * regularizedBeta(df / 2, 0.5, x);
    return 0.5 * (1 - regularizedBeta(0.5, df / 2, t * t / (df + t * t)));
}

// The root in (0, 1) of the rising function f(u) = target, by halving its bracket until it cannot shrink.
template <typename F> double risingRoot(F f, double target)
{
    double lo = 0, hi = 1;
    for (int i = 0; i < 2000; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (f(mid) < target ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

} // namespace

double StudentTDistribution(double t, double degreesOfFreedom)
{
    if (std::isnan(t) || !(degreesOfFreedom > 0)) return std::nan("");
    const double tail = upperTail(std::fabs(t), degreesOfFreedom);
    return t >= 0 ? 1 - tail : tail;
}

double StudentTQuantile(double p, double degreesOfFreedom)
{
    if (!(p > 0 && p < 1) || !(degreesOfFreedom > 0)) return std::nan("");
    if (p == 0.5) return 0;
    if (p < 0.5) return -StudentTQuantile(1 - p, degreesOfFreedom);
    // t from x = df / (df + t^2), where I_x(df / 2, 1 / 2) = 2 (1 - p), for the far tail; nearer the
    // middle from y = 1 - x, where I_y(1 / 2, df / 2) = 2 p - 1, so that the small one is solved for.
    const double a = degreesOfFreedom / 2;
    if (p > 0.75) {
        const double x = risingRoot([a](double u) { return regularizedBeta(a, 0.5, u); }, 2 * (1 - p));
        return std::sqrt(degreesOfFreedom * ((1 - x) / x));
    }
    const double y = risingRoot([a](double u) { return regularizedBeta(0.5, a, u); }, 2 * p - 1);
    return std::sqrt(degreesOfFreedom * (y / (1 - y)));
}

ConductivityInterval ConductivityBounds(const TestRecord &record, const AnalysisResult &result)
{
    ConductivityInterval c;
    const int n = result.DeltaSPoints;
    const double se = result.DeltaSStdError;
    const double b = result.DeltaS;
    const double k = result.Conductivity;
    if (record.analysisImpossible() || n < 3 || !std::isfinite(se) || !(se >= 0) || b == 0 || !(k > 0))
        return c;
    c.known = true;
    c.degreesOfFreedom = n - 2;
    c.t = StudentTQuantile(CertaintyQuantile, c.degreesOfFreedom);
    c.deltaSStdError = se;
    const double half = c.t * se;
    c.deltaSLow = b - half;
    c.deltaSHigh = b + half;
    // k is inversely proportional to |Δs'|: at the ends it is k |Δs'| / |end|, so a slope known
    // exactly gives k itself at both.
    const double magnitude = std::fabs(b);
    c.kLow = k * magnitude / (magnitude + half);
    if (magnitude - half > 0) c.kHigh = k * magnitude / (magnitude - half);
    return c;
}

bool IsWideInterval(const ConductivityInterval &interval, double k)
{
    if (!interval.known) return false;
    if (!interval.hasUpperBound()) return true;
    return k / interval.kLow > WideIntervalFactor || interval.kHigh / k > WideIntervalFactor;
}

QString WideIntervalText(const ConductivityInterval &interval, double k)
{
    if (!IsWideInterval(interval, k)) return {};
    if (!interval.hasUpperBound())
        return QStringLiteral("ΔS' の 95%信頼区間が 0 に届き、k の上限が決まりません。採用した区間の読みが"
                              "直線からばらついており、ノイズの影響が大きい可能性があります。"
                              "近似点数や無視する読みを見直してください。");
    return QStringLiteral("k の 95%信頼区間が k の 1/1.5 倍～1.5 倍に収まりません。採用した区間の読みが"
                          "直線からばらついており、ノイズの影響が大きい可能性があります。"
                          "近似点数や無視する読みを見直してください。");
}
