// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers of the benchmark programs: a median of repeated timings and the peak memory.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Runs work `runs` times and returns the median wall time in milliseconds.
inline double MedianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
}

// Takes "--runs N" out of the arguments; the number of runs, or fallback without the option.
inline int TakeRuns(QStringList &args, int fallback)
{
    const qsizetype i = args.indexOf(QStringLiteral("--runs"));
    if (i < 0 || i + 1 >= args.size()) return fallback;
    const int runs = args[i + 1].toInt();
    args.remove(i, 2);
    return runs > 0 ? runs : fallback;
}

// Wall time of one run in milliseconds.
inline double OnceMs(const std::function<void()> &work)
{
    return MedianMs(1, work);
}

// The peak resident set size of this process so far, in MiB.
inline double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

inline void Figure(const char *what, double value, const char *unit)
{
    std::printf("  %-58s %10.2f %s\n", what, value, unit);
    std::fflush(stdout);
}

} // namespace bench
