// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a logger file of a long test for `make bench`: ROWS samples every half second (default one
// million, nearly six days), a pumping of an hour and its recovery, with noise and a few spikes.
#include "tests/support/loggerfixture.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: bench_logger_file OUT.csv [ROWS]\n", stderr);
        return 2;
    }
    const long rows = args.size() > 2 ? args[2].toLong() : 1000000;
    TestSupport::LoggerCurve curve;
    curve.recoveryMinutes = static_cast<double>(rows - 1) * 0.5 / 60 - curve.restMinutes - curve.pumpMinutes;
    const auto samples = TestSupport::SampleCurve(curve, 0.5, 0.001, 20, 1);
    return TestSupport::WriteFileBytes(args[1],
                                       TestSupport::LoggerFileBytes(samples, TestSupport::LoggerLayout{}))
               ? 0
               : 1;
}
