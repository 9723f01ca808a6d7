// SPDX-License-Identifier: GPL-3.0-or-later
// The accuracy of the logger import with its default options, for `make bench`: files made from known
// tests in each layout (plain tables and the makers' exports) with noise, read, the stop found by itself
// and the readings taken as the import takes them. Over SEEDS seeds (default 20) per layout, test course,
// noise and sampling interval, the logger's first sample at 0 to 4/5 of an interval (so that the stop
// falls anywhere between two samples), it prints the stop's error in samples against the last sample
// before the true stop (the worst and how many were more than one sample off), the worst error of a
// reading against the true curve at the reading's moment (mm, the interpolation's error included; all
// readings, and those from t' = 5 min on) and k's deviation from k of the exact readings (mean and worst, %).
//   bench_logger_accuracy [SEEDS] [--quick]
#include "core/loggerfile.h"
#include "core/loggerimport.h"
#include "core/loggerstop.h"
#include "tests/support/loggerfixture.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;
using TestSupport::MakerLayout;

namespace {

ReadingTimes g_times;

struct Course
{
    const char *name;
    LoggerCurve curve;
};

std::vector<Course> courses()
{
    std::vector<Course> c;
    LoggerCurve plain;
    c.push_back({"pumping", plain});
    LoggerCurve surge = plain;
    surge.surge = 3;
    c.push_back({"surge at the start", surge});
    LoggerCurve plateau = plain;
    plateau.plateau = 4;
    c.push_back({"plateau", plateau});
    LoggerCurve pause = plain;
    pause.pauseAt = 20;
    pause.pauseMinutes = 5;
    c.push_back({"pause", pause});
    LoggerCurve injection = plain;
    injection.injection = true;
    injection.restMinutes = 3;
    injection.initialLevel = 6;
    injection.slope = 1.0;
    c.push_back({"injection, logger 3 min early", injection});
    return c;
}

struct Layout
{
    const char *name = "";
    bool maker = false;
    MakerLayout makerLayout;
    LoggerLayout table;
};

std::vector<Layout> layouts()
{
    std::vector<Layout> l;
    Layout t;
    t.name = "plain table (level m)";
    l.push_back(t);
    const auto maker = [&l](const char *name, LoggerMaker m, const QString &unit, bool absolute,
                            bool semicolon = false) {
        Layout x;
        x.name = name;
        x.maker = true;
        x.makerLayout.maker = m;
        x.makerLayout.unit = unit;
        x.makerLayout.absolute = absolute;
        x.makerLayout.semicolon = semicolon;
        l.push_back(x);
    };
    maker("Solinst CSV (cm)", LoggerMaker::SolinstCsv, QStringLiteral("cm"), false);
    maker("Solinst CSV ; decimal comma (m, absolute)", LoggerMaker::SolinstCsv, QStringLiteral("m"), true,
          true);
    maker("Solinst Gold (cm)", LoggerMaker::SolinstGold, QStringLiteral("cm"), false);
    maker("Solinst .xle (m)", LoggerMaker::SolinstXle, QStringLiteral("m"), false);
    maker("Win-Situ 5 (psi)", LoggerMaker::WinSitu, QStringLiteral("psi"), false);
    maker("Diver .MON (cmH2O, absolute)", LoggerMaker::DiverMon, QStringLiteral("cm"), true);
    maker("Diver-Office CSV (cm)", LoggerMaker::DiverCsv, QStringLiteral("cm"), false);
    maker("HOBOware (kPa, absolute)", LoggerMaker::Hobo, QStringLiteral("kPa"), true);
    return l;
}

struct Outcome
{
    bool ok = false;
    QString error;
    long stopOff = 0;        // samples
    double worstReading = 0; // m
    double worstLate = 0;    // m, from t' = 5 min on
    double kDeviation = 0;   // fraction
};

Outcome run(const Layout &layout, const LoggerCurve &curve, double interval, double noise, unsigned seed)
{
    Outcome o;
    // The logger's clock does not wait for the pump: the stop falls anywhere between two samples.
    const double phase = interval * static_cast<double>(seed % 5) / 5.0;
    const TestSupport::LoggerSamples samples =
        TestSupport::SampleCurve(curve, interval, noise, 0, seed, phase);
    const QByteArray bytes = layout.maker ? TestSupport::MakerFileBytes(samples, layout.makerLayout)
                                          : TestSupport::LoggerFileBytes(samples, layout.table);
    LoggerData data, baro;
    const LoggerReadResult read = TestSupport::ReadLoggerBytes(bytes, data);
    if (!read.ok) {
        o.error = read.error;
        return o;
    }
    LoggerChoice choice;
    if (layout.maker) choice.sensorDepth = layout.makerLayout.sensorDepth;
    if (layout.maker && layout.makerLayout.absolute) {
        TestSupport::ReadLoggerBytes(
            TestSupport::BarometerFileBytes(0, samples.seconds.back(), layout.makerLayout.maker), baro);
        choice.atmosphere = {LoggerAtmosphere::Source::Barometer, 0, &baro};
    }
    const PreparedSeries p = PrepareLoggerSeries(data, choice);
    if (!p.ok) {
        o.error = p.message(true);
        return o;
    }
    const StopResult stop = DetectStop(p.series, curve.injection, curve.initialLevel);
    if (!stop.ok) {
        o.error = stop.error;
        return o;
    }
    o.stopOff = static_cast<long>(p.series.sample[stop.index]) - static_cast<long>(samples.stop);
    const RecoveryImport import = RecoveryReadings(p.series, stop.index, g_times, true);
    TestRecord r = TestSupport::CurveTest(curve);
    ApplyRecoveryImport(r, import);
    // A reading against the curve at its own moment: t' after the stop's sample (t' counts from a
    // sample, so that where the stop falls between two samples the times are those of the sample).
    const double stopSeconds = phase + p.series.seconds[stop.index];
    for (int row = 1; row <= import.rows; ++row) {
        const auto i = static_cast<size_t>(row);
        const double truth = curve.depth((stopSeconds + import.minutes[i] * 60) / 60);
        o.worstReading = std::max(o.worstReading, std::fabs(import.level[i] - truth));
        if (import.minutes[i] >= 5) o.worstLate = std::max(o.worstLate, std::fabs(import.level[i] - truth));
    }
    const double k = TestSupport::RecoveryConductivity(r);
    o.kDeviation = k / TestSupport::ExactConductivity(curve) - 1;
    o.ok = k > 0;
    if (!o.ok) o.error = QStringLiteral("解析不能");
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    std::vector<double> noises{0.001, 0.002};
    if (args.contains(QStringLiteral("--exact"))) noises.insert(noises.begin(), 0.0);
    if (args.contains(QStringLiteral("--plain"))) g_times.level = ReadingLevel::Interpolated;
    const unsigned seeds = args.size() > 1 && args[1].toUInt() > 0 ? args[1].toUInt() : 20;
    std::printf("%-44s %-30s %5s %6s | %9s %8s | %9s %9s | %8s %8s | %s\n", "layout", "course", "noise", "dt",
                "stop max", ">1 off", "reading", "from 5min", "k mean", "k worst", "failed");
    for (const Layout &layout : layouts()) {
        for (const Course &course : courses()) {
            for (double noise : noises) {
                for (double interval : {1.0, 10.0}) {
                    if (quick && (interval == 1.0 || noise == 0.001) && course.name != courses()[0].name)
                        continue;
                    long worstStop = 0;
                    int offMore = 0, failed = 0;
                    double worstReading = 0, worstLate = 0, sumK = 0, worstK = 0;
                    QString firstError;
                    for (unsigned seed = 1; seed <= seeds; ++seed) {
                        const Outcome o = run(layout, course.curve, interval, noise, seed);
                        if (!o.ok) {
                            ++failed;
                            if (firstError.isEmpty()) firstError = o.error;
                            continue;
                        }
                        worstStop = std::max(worstStop, std::labs(o.stopOff));
                        offMore += std::labs(o.stopOff) > 1;
                        worstReading = std::max(worstReading, o.worstReading);
                        worstLate = std::max(worstLate, o.worstLate);
                        sumK += o.kDeviation;
                        if (std::fabs(o.kDeviation) > std::fabs(worstK)) worstK = o.kDeviation;
                    }
                    const int good = static_cast<int>(seeds) - failed;
                    std::printf(
                        "%-44s %-30s %4.0fmm %5.0fs | %9ld %8d | %7.2fmm %7.2fmm | %7.2f%% %7.2f%% | %d %s\n",
                        layout.name, course.name, noise * 1000, interval, worstStop, offMore,
                        worstReading * 1000, worstLate * 1000, good > 0 ? 100 * sumK / good : 0.0,
                        100 * worstK, failed, qPrintable(firstError));
                    std::fflush(stdout);
                }
            }
        }
    }
    return 0;
}
