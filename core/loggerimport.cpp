// SPDX-License-Identifier: GPL-3.0-or-later
#include "loggerimport.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int MedianHalf = 3;         // a spike of up to three points does not pass the median of seven
constexpr double ClearBreak = 100;    // a break this many times the noise's square stands out of it
constexpr int KinkHalf = 12;          // points on either side of a candidate stop
constexpr size_t SearchPoints = 5000; // how far before the level leaves its plateau the stop is looked for

double medianOf(std::vector<double> &v)
{
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Running median of seven; the ends keep what fits.
std::vector<double> median7(const std::vector<double> &z)
{
    const size_t n = z.size();
    std::vector<double> m(z);
    std::array<double, 2 * MedianHalf + 1> w{};
    for (size_t i = MedianHalf; i + MedianHalf < n; ++i) {
        std::copy(z.begin() + static_cast<std::ptrdiff_t>(i - MedianHalf),
                  z.begin() + static_cast<std::ptrdiff_t>(i + MedianHalf + 1), w.begin());
        std::nth_element(w.begin(), w.begin() + MedianHalf, w.end());
        m[i] = w[MedianHalf];
    }
    return m;
}

// The noise of the points: the spread of the steps between neighbours, robust against spikes.
double noiseOf(const std::vector<double> &z)
{
    if (z.size() < 3) return 0;
    std::vector<double> d(z.size() - 1);
    for (size_t i = 0; i + 1 < z.size(); ++i)
        d[i] = z[i + 1] - z[i];
    const double mid = medianOf(d);
    for (double &x : d)
        x = std::fabs(x - mid);
    return 1.4826 * medianOf(d) / std::sqrt(2.0);
}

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

// The points with their spikes taken out: a point further from the running median of seven than five
// times the noise (at least 5 mm) and twice the median's own step there is a spike, and takes the
// straight line between the nearest points on either side that are none; every other point stays as
// measured.
std::vector<double> withoutSpikes(const std::vector<double> &z, const std::vector<double> &m, double noise)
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

QString noRecovery()
{
    return QStringLiteral("停止後に水位が回復していません。");
}

// Whether the level after the stop comes back by more than the noise.
bool recovers(const std::vector<double> &m, size_t stop, double noise)
{
    if (stop + 1 >= m.size()) return false;
    const double lowest = *std::min_element(m.begin() + static_cast<std::ptrdiff_t>(stop + 1), m.end());
    return lowest < m[stop] - std::max(3 * noise, 0.0005);
}

// The depths of points from..to-1 (all when to is 0) turned so that the recovery falls.
std::vector<double> oriented(const DepthSeries &s, int testKind, size_t from = 0, size_t to = 0)
{
    // Seen from the stop, a pumped level recovers upwards (its depth falls), an injected one downwards.
    const double sign = testKind == 1 ? -1.0 : 1.0;
    if (to == 0) to = s.size();
    std::vector<double> z(to - from);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = sign * s.depth[from + i];
    return z;
}

} // namespace

double DepthToWater(double value, const LoggerConversion &c)
{
    switch (c.kind) {
    case LoggerValueKind::Level:
        return value - c.casing;
    case LoggerValueKind::Head:
        return c.sensorDepth - value;
    case LoggerValueKind::Pressure:
        return c.sensorDepth - value / KpaPerMetreOfWater;
    }
    return value;
}

DepthSeries MakeDepthSeries(const LoggerData &data, size_t column, const LoggerConversion &conversion)
{
    DepthSeries s;
    if (column >= data.values.size()) return s;
    const std::vector<float> &v = data.values[column];
    s.seconds.reserve(v.size());
    s.depth.reserve(v.size());
    s.sample.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::isnan(v[i])) continue;
        s.seconds.push_back(data.seconds[i]);
        s.depth.push_back(DepthToWater(v[i], conversion));
        s.sample.push_back(static_cast<uint32_t>(i));
    }
    return s;
}

StopResult DetectStop(const DepthSeries &series, int testKind)
{
    StopResult r;
    const size_t n = series.size();
    if (n < 3) {
        r.error = QStringLiteral("データが少なすぎます (%1 点)。").arg(n);
        return r;
    }
    const std::vector<double> z = oriented(series, testKind);
    const std::vector<double> m = median7(z);
    const double noise = noiseOf(z);
    std::vector<double> steps(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        steps[i] = series.seconds[i + 1] - series.seconds[i];
    const double step = std::max(medianOf(steps), 1e-9);

    // The last point still on the plateau of the deepest (highest) level, and the stretch before it.
    const double top = *std::max_element(m.begin(), m.end());
    size_t leaves = n - 1;
    while (leaves > 0 && m[leaves] < top - 6 * noise)
        --leaves;
    const size_t from = leaves > SearchPoints ? leaves - SearchPoints : 0;
    const size_t to = std::min(n - 1, leaves + KinkHalf);

    const std::vector<double> clean = withoutSpikes(z, m, noise);
    // The first guess from the sharpest break over 12 points either side; where that does not stand
    // clearly out of the noise (a slow start), over 48 and then 192, and the guess of the longer stretch
    // narrowed down again over 12 points near it.
    const double variance = std::max(noise * noise, 1e-8);
    std::optional<size_t> best;
    std::vector<double> u, y;
    const auto sharpest = [&](size_t lo, size_t hi, size_t half) {
        std::optional<size_t> at;
        double top = 0;
        for (size_t k = lo; k <= hi; ++k) {
            const auto score = kinkScore(series.seconds, clean, k, step, half, u, y);
            if (score && *score > top) {
                top = *score;
                at = k;
            }
        }
        return std::make_pair(at, top / variance);
    };
    for (size_t half : {size_t(KinkHalf), size_t(4 * KinkHalf), size_t(16 * KinkHalf)}) {
        const auto [at, significance] = sharpest(from, to, half);
        if (!at) continue;
        if (!best || half == KinkHalf || significance >= ClearBreak) {
            best = at;
            if (half != KinkHalf) {
                const size_t lo = *at > half / 2 ? *at - half / 2 : 0;
                best =
                    sharpest(std::max(lo, from), std::min(to, *at + half / 2), KinkHalf).first.value_or(*at);
            }
        }
        if (significance >= ClearBreak) break;
    }
    if (!best) {
        // No break in the course: the deepest point itself.
        best = static_cast<size_t>(std::max_element(m.begin() + static_cast<std::ptrdiff_t>(from),
                                                    m.begin() + static_cast<std::ptrdiff_t>(to + 1)) -
                                   m.begin());
    } else {
        // The pump stopped at the deepest point: the break may sit a point early where the first
        // minutes curve strongly, or a point late on the noise.
        // Narrowed down again from where it lands until it stays.
        size_t k = *best;
        for (int round = 0; round < 4; ++round) {
            const size_t next = refinedBreak(series.seconds, clean, k, step);
            if (next == k) break;
            k = next;
        }
        best = k;
        if (k + 1 < n && clean[k + 1] > clean[k])
            best = k + 1;
        else if (k > 0 && clean[k - 1] > clean[k] + 3 * noise)
            best = k - 1;
    }
    if (!recovers(m, *best, noise)) {
        r.error = noRecovery();
        return r;
    }
    r.ok = true;
    r.index = *best;
    return r;
}

StopResult StopAtSeconds(const DepthSeries &series, double seconds, int testKind)
{
    StopResult r;
    if (series.size() == 0 || !std::isfinite(seconds)) {
        r.error = QStringLiteral("データがありません。");
        return r;
    }
    if (seconds < series.seconds.front()) {
        r.error = QStringLiteral("停止時刻が最初のデータより前です。");
        return r;
    }
    if (seconds > series.seconds.back()) {
        r.error = QStringLiteral("停止時刻が最後のデータより後です。");
        return r;
    }
    const size_t k = NearestPoint(series, seconds);
    // The recovery is looked for within five hours of the stop: the points up to there are enough, and
    // a stop moved by hand over a week of samples stays quick.
    const size_t from = k >= MedianHalf ? k - MedianHalf : 0;
    const size_t to =
        static_cast<size_t>(std::upper_bound(series.seconds.begin() + static_cast<std::ptrdiff_t>(k),
                                             series.seconds.end(), series.seconds[k] + 5 * 3600.0) -
                            series.seconds.begin());
    const std::vector<double> z = oriented(series, testKind, from, to);
    if (!recovers(median7(z), k - from, noiseOf(z))) {
        r.error = noRecovery();
        return r;
    }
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

RecoveryImport RecoveryReadings(const DepthSeries &series, size_t stop, const ReadingTimes &times,
                                bool stableLevel)
{
    RecoveryImport out;
    if (stop >= series.size()) return out;
    const double t0 = series.seconds[stop];
    const double last = series.seconds.back();
    std::array<QString, WindowRecoveryRows> texts;
    int rows = 0;
    for (int row = 1; row < WindowRecoveryRows; ++row) {
        const QString text =
            times.preset ? PresetTimeText(row) : FormatMask(times.everyMinutes * row, Mask::D2);
        const double minutes = NumberOfText(text);
        if (text.isEmpty() || !(minutes > 0) || t0 + minutes * 60.0 > last) break;
        texts[static_cast<size_t>(row)] = text;
        rows = row;
    }
    if (rows == 0) {
        if (stableLevel) out.stableLevelText = FormatMask(series.depth[stop], Mask::D2);
        return out;
    }
    // The points from the stop to just past the last reading, their spikes taken out: a spike at a
    // reading's time would otherwise become the reading.
    const double half = times.averageSeconds > 0 ? times.averageSeconds / 2 : 0;
    const double end = t0 + NumberOfText(texts[static_cast<size_t>(rows)]) * 60.0 + half;
    const size_t past =
        static_cast<size_t>(std::upper_bound(series.seconds.begin() + static_cast<std::ptrdiff_t>(stop),
                                             series.seconds.end(), end) -
                            series.seconds.begin());
    const size_t from = stop >= MedianHalf ? stop - MedianHalf : 0;
    const size_t to = std::min(series.size(), past + MedianHalf + 1);
    const std::vector<double> raw(series.depth.begin() + static_cast<std::ptrdiff_t>(from),
                                  series.depth.begin() + static_cast<std::ptrdiff_t>(to));
    const std::vector<double> level = withoutSpikes(raw, median7(raw), noiseOf(raw));
    const auto levelAt = [&](size_t i) { return level[i - from]; };

    for (int row = 1; row <= rows; ++row) {
        const auto r = static_cast<size_t>(row);
        const double minutes = NumberOfText(texts[r]);
        const double at = t0 + minutes * 60.0;
        const auto upper = std::upper_bound(series.seconds.begin() + static_cast<std::ptrdiff_t>(stop),
                                            series.seconds.end(), at);
        const size_t j = static_cast<size_t>(upper - series.seconds.begin());
        double value = 0;
        double sum = 0;
        int count = 0;
        if (half > 0) {
            const auto low = std::lower_bound(series.seconds.begin() + static_cast<std::ptrdiff_t>(stop),
                                              series.seconds.end(), std::max(t0, at - half));
            for (auto i = static_cast<size_t>(low - series.seconds.begin());
                 i < series.size() && series.seconds[i] <= at + half; ++i, ++count)
                sum += levelAt(i);
        }
        if (count > 0) {
            value = sum / count;
        } else if (j >= series.size()) {
            value = levelAt(series.size() - 1); // exactly at the last point
        } else {
            const size_t i = j - 1;
            const double f = (at - series.seconds[i]) / (series.seconds[j] - series.seconds[i]);
            value = levelAt(i) + (levelAt(j) - levelAt(i)) * f;
        }
        out.timeText[r] = texts[r];
        out.levelText[r] = FormatMask(value, Mask::D3);
        out.minutes[r] = minutes;
        out.level[r] = value;
    }
    out.rows = rows;
    if (stableLevel) out.stableLevelText = FormatMask(levelAt(stop), Mask::D2);
    return out;
}

void ApplyRecoveryImport(TestRecord &record, const RecoveryImport &import)
{
    for (size_t i = 1; i < WindowRecoveryRows; ++i) {
        record.RecTime[i] = static_cast<float>(NumberOfText(import.timeText[i]));
        record.RecLevel[i] = static_cast<float>(NumberOfText(import.levelText[i]));
    }
    record.RecRowCount = import.rows;
    if (!import.stableLevelText.isEmpty()) {
        record.StableLevel = static_cast<float>(NumberOfText(import.stableLevelText));
        record.RecLevel[0] = record.StableLevel;
    }
}
