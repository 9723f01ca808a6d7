// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggerstop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int MedianHalf = 3;         // a spike of up to three points does not pass the median of seven
constexpr double ClearBreak = 100;    // a break this many times the noise's square stands out of it
constexpr int KinkHalf = 12;          // points on either side of a candidate stop
constexpr size_t SearchPoints = 5000; // how far the fine placing of a break reaches
// A recovery that comes back by more than this part of what it had recovered is none: the pump ran
// again (a pause), or the level only moved the other way for a while (an injection seen as pumping).
constexpr double Rebound = 0.3;
// The stop's level must lie this far on the pumped side of the level before pumping.
constexpr double InitialLevelMargin = 0.01;

// Least squares of y on four functions of u; the residual sum of squares, and the coefficients.
template <typename Basis>
std::optional<double> fit4(const std::vector<double> &u, const std::vector<double> &y, Basis basis,
                           std::array<double, 4> *coefficients = nullptr)
{
    std::array<std::array<double, 5>, 4> a{};
    double yy = 0;
    for (size_t j = 0; j < u.size(); ++j) {
        const std::array<double, 4> x = basis(u[j]);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                a[r][c] += x[r] * x[c];
            a[r][4] += x[r] * y[j];
        }
        yy += y[j] * y[j];
    }
    const std::array<std::array<double, 5>, 4> normal = a;
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-9 * (std::fabs(normal[c][c]) + 1e-300)) return std::nullopt;
        std::swap(a[p], a[c]);
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 5; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    std::array<double, 4> b{};
    double explained = 0;
    for (int r = 0; r < 4; ++r) {
        b[r] = a[r][4] / a[r][r];
        explained += b[r] * normal[r][4];
    }
    if (coefficients) *coefficients = b;
    return std::max(0.0, yy - explained);
}

// The points from..to as u, their time from point k in sampling steps, and y, their level above that of
// point origin.
void takeStretch(const std::vector<double> &t, const std::vector<double> &z, size_t from, size_t to, size_t k,
                 size_t origin, double step, std::vector<double> &u, std::vector<double> &y)
{
    u.clear();
    y.clear();
    for (size_t j = from; j <= to; ++j) {
        u.push_back((t[j] - t[k]) / step);
        y.push_back(z[j] - z[origin]);
    }
}

// A line before u = 0 and a parabola after, joined there: the residual sum of squares; nullopt when the
// course after does not fall, and faster than before.
std::optional<double> bentFit(const std::vector<double> &u, const std::vector<double> &y)
{
    std::array<double, 4> bent{};
    const auto sum = fit4(
        u, y,
        [](double v) {
            const double after = std::max(v, 0.0);
            return std::array<double, 4>{1.0, std::min(v, 0.0), after, after * after};
        },
        &bent);
    if (!sum || !(bent[2] < bent[1]) || !(bent[2] < 0)) return std::nullopt;
    return sum;
}

// How sharply the course of z breaks at point k into a recovery: what the bent line explains beyond a
// smooth cubic through the same points, half points on either side; nullopt when the course after k
// does not fall faster than before it, or there are too few points.
std::optional<double> kinkScore(const std::vector<double> &t, const std::vector<double> &z, size_t k,
                                double step, size_t half, std::vector<double> &u, std::vector<double> &y)
{
    if (k < 2 || k + 3 >= z.size()) return std::nullopt;
    takeStretch(t, z, k >= half ? k - half : 0, std::min(z.size() - 1, k + half), k, k, step, u, y);
    const auto bent = bentFit(u, y);
    if (!bent) return std::nullopt;
    const auto smooth = fit4(u, y, [](double v) { return std::array<double, 4>{1.0, v, v * v, v * v * v}; });
    if (!smooth) return std::nullopt;
    return *smooth - *bent;
}

// The break placed finely, on one stretch of points around the first guess k0: the point within
// KinkHalf points of it where a line before and a parabola after, joined there, fit the stretch best.
// The stretch after reaches until the level has recovered a tenth of all it recovers (at least KinkHalf
// points), the stretch before twice as far: long enough to average the noise of a slow start, short
// enough for a parabola to follow a fast one.
size_t refinedBreak(const std::vector<double> &t, const std::vector<double> &z, size_t k0, double step)
{
    const size_t n = z.size();
    const double lowest = *std::min_element(z.begin() + static_cast<std::ptrdiff_t>(k0), z.end());
    const double tenth = z[k0] - 0.1 * (z[k0] - lowest);
    size_t after = KinkHalf;
    while (k0 + after + 1 < n && after < SearchPoints && z[k0 + after] > tenth)
        ++after;
    const size_t from = k0 > 2 * after ? k0 - 2 * after : 0;
    const size_t to = std::min(n - 1, k0 + after);
    size_t best = k0;
    double bestSum = std::numeric_limits<double>::infinity();
    std::vector<double> u, y;
    const size_t first = std::max(from + 2, k0 > KinkHalf ? k0 - KinkHalf : 0);
    const size_t last = std::min(to > 3 ? to - 3 : 0, k0 + KinkHalf);
    for (size_t k = first; k <= last; ++k) {
        takeStretch(t, z, from, to, k, k0, step, u, y);
        const auto sum = bentFit(u, y);
        if (sum && *sum < bestSum) {
            bestSum = *sum;
            best = k;
        }
    }
    return best;
}

// The depths of points from..to-1 (all when to is 0) turned so that the recovery falls.
std::vector<double> oriented(const DepthSeries &s, bool injection, size_t from = 0, size_t to = 0)
{
    // Seen from the stop, a pumped level recovers upwards (its depth falls), an injected one downwards.
    const double sign = injection ? -1.0 : 1.0;
    if (to == 0) to = s.size();
    std::vector<double> z(to - from);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = sign * s.depth[from + i];
    return z;
}

// How the level goes on after point k of the (oriented, median-filtered) points, up to point end: how
// far it falls below m[k] at the most, and how far it comes back up after falling.
struct Course
{
    double fall = 0;
    double rebound = 0;
};

Course courseAfter(const std::vector<double> &m, size_t k, size_t end)
{
    Course c;
    double lowest = m[k];
    for (size_t j = k + 1; j < end; ++j) {
        lowest = std::min(lowest, m[j]);
        c.rebound = std::max(c.rebound, m[j] - lowest);
    }
    c.fall = m[k] - lowest;
    return c;
}

// Whether the level after point k recovers, by more than the noise, and for good.
bool recoversForGood(const std::vector<double> &m, size_t k, double noise, size_t end)
{
    if (k + 1 >= end) return false;
    const Course c = courseAfter(m, k, end);
    return c.fall > std::max(3 * noise, 0.0005) && c.rebound <= Rebound * c.fall + 3 * noise;
}

QString noRecovery()
{
    return QStringLiteral("停止後に水位が回復していません。");
}

QString comesBack()
{
    return QStringLiteral("停止後の水位が回復しきらずに、また戻っています (ポンプの再開など)。");
}

QString wrongDirection(bool injection)
{
    return injection ? QStringLiteral("水位は注水試験のように上がってから下がるのではなく、揚水試験のように"
                                      "下がってから上がっています。")
                     : QStringLiteral("水位は揚水試験のように下がってから上がるのではなく、注水試験のように"
                                      "上がってから下がっています。");
}

StopResult failed(const QString &error, LoggerFix fix)
{
    StopResult r;
    r.error = error;
    r.fix = fix;
    return r;
}

// The stop's level on the wrong side of the level before pumping.
std::optional<StopResult> wrongSideOfInitialLevel(const DepthSeries &s, size_t k, bool injection,
                                                  double initial)
{
    if (!(initial > 0)) return std::nullopt;
    const double depth = s.depth[k];
    const bool wrong =
        injection ? depth > initial - InitialLevelMargin : depth < initial + InitialLevelMargin;
    if (!wrong) return std::nullopt;
    return failed(
        QStringLiteral("停止時の水位 GL-%1 m が試験前水位 GL-%2 m より%3ので、%4の停止になりません。")
            .arg(depth, 0, 'f', 3)
            .arg(initial, 0, 'f', 2)
            .arg(injection ? QStringLiteral("深い") : QStringLiteral("浅い"),
                 injection ? QStringLiteral("注水") : QStringLiteral("揚水")),
        LoggerFix::TestKind);
}

// The candidates of the stop over points lo..hi: the local maxima of the break's score that stand out
// of the noise (and of a tenth of the best), on every stride-th point.
std::vector<std::pair<size_t, double>> breaks(const std::vector<double> &t, const std::vector<double> &clean,
                                              size_t lo, size_t hi, double step, size_t half, double variance)
{
    std::vector<std::pair<size_t, double>> scores;
    std::vector<double> u, y;
    const size_t stride = std::max<size_t>(1, half / KinkHalf);
    for (size_t k = lo; k <= hi; k += stride) {
        const auto score = kinkScore(t, clean, k, step, half, u, y);
        scores.emplace_back(k, score ? *score / variance : 0.0);
    }
    double top = 0;
    for (const auto &s : scores)
        top = std::max(top, s.second);
    std::vector<std::pair<size_t, double>> peaks;
    const size_t apart = std::max<size_t>(1, half / stride);
    for (size_t i = 0; i < scores.size(); ++i) {
        const double s = scores[i].second;
        if (s < 0.1 * top || s <= 0) continue;
        bool peak = true;
        for (size_t j = i > apart ? i - apart : 0; j < std::min(scores.size(), i + apart + 1) && peak; ++j)
            peak = j == i || scores[j].second < s || (scores[j].second == s && j > i);
        if (peak) peaks.push_back(scores[i]);
    }
    return peaks;
}

} // namespace

QString StopResult::message(bool commandLine) const
{
    return error + LoggerFixText(fix, commandLine);
}

double MedianOf(std::vector<double> v)
{
    if (v.empty()) return std::nan("");
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

std::vector<double> RunningMedian7(const std::vector<double> &z)
{
    static_assert(MedianHalf == 3);
    const size_t n = z.size();
    std::vector<double> m(z);
    // The median of seven by a network of compare-exchanges (a million points are a good part of an
    // import's time otherwise).
    const auto exchange = [](double &a, double &b) {
        const double lo = std::min(a, b);
        b = std::max(a, b);
        a = lo;
    };
    for (size_t i = MedianHalf; i + MedianHalf < n; ++i) {
        double a = z[i - 3], b = z[i - 2], c = z[i - 1], d = z[i], e = z[i + 1], f = z[i + 2], g = z[i + 3];
        exchange(a, d), exchange(b, e), exchange(c, f), exchange(a, g); // a is the least, g among the upper
        exchange(a, b), exchange(a, c), exchange(d, g), exchange(e, g), exchange(f, g); // g the greatest
        exchange(b, c), exchange(d, e), exchange(e, f), exchange(d, e), exchange(b, d), exchange(c, e);
        exchange(c, d);
        m[i] = d;
    }
    return m;
}

double NoiseOf(const std::vector<double> &z)
{
    if (z.size() < 3) return 0;
    std::vector<double> d(z.size() - 1);
    for (size_t i = 0; i + 1 < z.size(); ++i)
        d[i] = z[i + 1] - z[i];
    const double mid = MedianOf(d);
    for (double &x : d)
        x = std::fabs(x - mid);
    return 1.4826 * MedianOf(std::move(d)) / std::sqrt(2.0);
}

// A point further from the running median of seven than five times the noise (at least 5 mm) and twice
// the median's own step there is a spike, and takes the straight line between the nearest points on
// either side that are none; every other point stays as measured.
std::vector<double> WithoutSpikes(const std::vector<double> &z, const std::vector<double> &m, double noise)
{
    const size_t n = z.size();
    std::vector<bool> spike(n, false);
    const double limit = std::max(5 * noise, 0.005);
    for (size_t i = 0; i < n; ++i) {
        const double step = i > 0 && i + 1 < n ? std::fabs(m[i + 1] - m[i - 1]) : 0.0;
        spike[i] = std::fabs(z[i] - m[i]) > limit + 2 * step;
    }
    std::vector<double> out(z);
    for (size_t i = 0; i < n; ++i) {
        if (!spike[i]) continue;
        size_t before = i, after = i;
        while (before > 0 && spike[before])
            --before;
        while (after + 1 < n && spike[after])
            ++after;
        if (spike[before] && spike[after]) {
            out[i] = m[i];
        } else if (spike[before]) {
            out[i] = z[after];
        } else if (spike[after]) {
            out[i] = z[before];
        } else {
            const double f = static_cast<double>(i - before) / static_cast<double>(after - before);
            out[i] = z[before] + (z[after] - z[before]) * f;
        }
    }
    return out;
}

StopResult DetectStop(const DepthSeries &series, bool injection, double initialLevel)
{
    const size_t n = series.size();
    if (n < 3) return failed(QStringLiteral("データが少なすぎます (%1 点)。").arg(n), LoggerFix::None);
    const std::vector<double> z = oriented(series, injection);
    const std::vector<double> m = RunningMedian7(z);
    const double noise = NoiseOf(z);
    std::vector<double> steps(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        steps[i] = series.seconds[i + 1] - series.seconds[i];
    const double step = std::max(MedianOf(steps), 1e-9);

    // Where the final recovery may begin: points no later point stands above (beyond the noise) and
    // after which the level recovers at least half of the most any point recovers. Both from the end
    // backwards, with the highest and the lowest of the points after each.
    double mostFall = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (size_t k = n - 1; k-- > 0;) {
        lowest = std::min(lowest, m[k + 1]);
        mostFall = std::max(mostFall, m[k] - lowest);
    }
    const double tolerance = 3 * noise + 0.0005;
    std::optional<size_t> lo, hi;
    double highest = -std::numeric_limits<double>::infinity();
    lowest = std::numeric_limits<double>::infinity();
    for (size_t k = n - 1; k-- > 0;) {
        highest = std::max(highest, m[k + 1]);
        lowest = std::min(lowest, m[k + 1]);
        if (m[k] < highest - tolerance || m[k] - lowest < 0.5 * mostFall) continue;
        if (!hi) hi = k;
        lo = k;
    }
    // The data of the other kind of test: a rise to the highest point (seen the other way round) and a
    // recovery for good after it. A file that begins at its extreme and only moves away from it (one cut
    // at the stop) is no such evidence.
    const auto oppositeRecovers = [&] {
        const std::vector<double> flipped = RunningMedian7(oriented(series, !injection));
        const size_t top =
            static_cast<size_t>(std::max_element(flipped.begin(), flipped.end()) - flipped.begin());
        const double rise =
            flipped[top] -
            *std::min_element(flipped.begin(), flipped.begin() + static_cast<std::ptrdiff_t>(top) + 1);
        return recoversForGood(flipped, top, noise, n) && rise >= 0.5 * courseAfter(flipped, top, n).fall;
    };
    if (!lo || !(mostFall > std::max(3 * noise, 0.0005))) {
        if (oppositeRecovers()) return failed(wrongDirection(injection), LoggerFix::TestKind);
        return failed(noRecovery(), LoggerFix::Stop);
    }

    // The breaks into a fall over that stretch, 12 points either side; where none stands clearly out of
    // the noise (a slow start), over 48 and then 192. The last break after which the level recovers for
    // good is the stop (a surge at the start of pumping breaks too, and so does a pause).
    const std::vector<double> clean = WithoutSpikes(z, m, noise);
    const double variance = std::max(noise * noise, 1e-8);
    const size_t from = *lo > 16 ? *lo - 16 : 0;
    const size_t to = std::min(n - 1, *hi);
    std::optional<size_t> best;
    size_t bestHalf = KinkHalf;
    bool rebounds = false;
    for (size_t half : {size_t(KinkHalf), size_t(4 * KinkHalf), size_t(16 * KinkHalf)}) {
        const auto found = breaks(series.seconds, clean, from, to, step, half, variance);
        std::optional<size_t> last;
        double lastSignificance = 0;
        for (const auto &[k, significance] : found) {
            if (!recoversForGood(m, k, noise, n)) {
                rebounds = rebounds || courseAfter(m, k, n).fall > 3 * noise;
                continue;
            }
            last = k;
            lastSignificance = significance;
        }
        if (!last) continue;
        if (!best || lastSignificance >= ClearBreak) {
            best = last;
            bestHalf = half;
        }
        if (lastSignificance >= ClearBreak) break;
    }
    if (!best) {
        if (oppositeRecovers()) return failed(wrongDirection(injection), LoggerFix::TestKind);
        return failed(rebounds ? comesBack() : noRecovery(), LoggerFix::Stop);
    }
    size_t k = *best;
    if (bestHalf != KinkHalf) {
        // The guess of the longer stretch narrowed down again over 12 points near it.
        const size_t l = k > bestHalf / 2 ? k - bestHalf / 2 : 0;
        const auto near =
            breaks(series.seconds, clean, std::max(l, from),
                   std::min(to + bestHalf, std::min(n - 1, k + bestHalf / 2)), step, KinkHalf, variance);
        double top = 0;
        for (const auto &[at, significance] : near)
            if (significance > top) {
                top = significance;
                k = at;
            }
    }
    // The pump stopped at the deepest point: the break may sit a point early where the first minutes
    // curve strongly, or a point late on the noise. Narrowed down again from where it lands until it
    // stays.
    for (int round = 0; round < 4; ++round) {
        const size_t next = refinedBreak(series.seconds, clean, k, step);
        if (next == k) break;
        k = next;
    }
    if (k + 1 < n && clean[k + 1] > clean[k])
        ++k;
    else if (k > 0 && clean[k - 1] > clean[k] + 3 * noise)
        --k;
    if (!recoversForGood(m, k, noise, n)) return failed(noRecovery(), LoggerFix::Stop);
    if (const auto wrong = wrongSideOfInitialLevel(series, k, injection, initialLevel)) return *wrong;
    StopResult r;
    r.ok = true;
    r.index = k;
    return r;
}

StopResult StopAtSeconds(const DepthSeries &series, double seconds, bool injection, double initialLevel)
{
    if (series.size() == 0 || !std::isfinite(seconds))
        return failed(QStringLiteral("データがありません。"), LoggerFix::None);
    if (seconds < series.seconds.front())
        return failed(QStringLiteral("停止時刻が最初のデータより前です。"), LoggerFix::Stop);
    if (seconds > series.seconds.back())
        return failed(QStringLiteral("停止時刻が最後のデータより後です。"), LoggerFix::Stop);
    const size_t k = NearestPoint(series, seconds);
    // The recovery is looked at within five hours of the stop: the points up to there are enough, and
    // a stop moved by hand over a week of samples stays quick.
    const size_t from = k >= MedianHalf ? k - MedianHalf : 0;
    const size_t to =
        static_cast<size_t>(std::upper_bound(series.seconds.begin() + static_cast<std::ptrdiff_t>(k),
                                             series.seconds.end(), series.seconds[k] + 5 * 3600.0) -
                            series.seconds.begin());
    const std::vector<double> z = oriented(series, injection, from, to);
    const std::vector<double> m = RunningMedian7(z);
    const double noise = NoiseOf(z);
    if (!recoversForGood(m, k - from, noise, m.size())) {
        const Course c = courseAfter(m, k - from, m.size());
        if (c.fall > std::max(3 * noise, 0.0005)) return failed(comesBack(), LoggerFix::Stop);
        const std::vector<double> flipped = RunningMedian7(oriented(series, !injection, from, to));
        if (recoversForGood(flipped, k - from, noise, flipped.size()))
            return failed(wrongDirection(injection), LoggerFix::TestKind);
        return failed(noRecovery(), LoggerFix::Stop);
    }
    if (const auto wrong = wrongSideOfInitialLevel(series, k, injection, initialLevel)) return *wrong;
    StopResult r;
    r.ok = true;
    r.index = k;
    return r;
}

size_t NearestPoint(const DepthSeries &series, double seconds)
{
    if (series.size() == 0) return 0;
    const auto after = std::lower_bound(series.seconds.begin(), series.seconds.end(), seconds);
    size_t k = static_cast<size_t>(after - series.seconds.begin());
    if (k > 0 && (k == series.size() || seconds - series.seconds[k - 1] <= series.seconds[k] - seconds)) --k;
    return k;
}
