// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the logger-file reader. A file that reads has samples at strictly
// increasing times and lines, a time text for each, and a value array a column; its default column goes
// through the checks of the depth series, the stop detection and the readings (each way of reading a
// level) without a fault, and every reading is finite.
#include "core/loggerfile.h"
#include "core/loggerimport.h"
#include "core/loggerstop.h"
#include "fuzz/fuzzinput.h"

#include <QBuffer>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    LoggerData logger;
    const LoggerReadResult read = ReadLoggerDevice(buffer, logger);
    if (!read.ok) {
        check(logger.sampleCount() == 0 && !read.error.isEmpty());
        return 0;
    }
    const size_t n = logger.sampleCount();
    check(n > 0 && logger.lines.size() == n && logger.timeTextEnds.size() == n);
    check(logger.values.size() == logger.valueColumns.size() && !logger.values.empty());
    for (const auto &column : logger.values)
        check(column.size() == n);
    for (size_t i = 1; i < n; ++i)
        check(logger.seconds[i] > logger.seconds[i - 1] && logger.lines[i] > logger.lines[i - 1]);
    check(!logger.timeText(n - 1).isEmpty());
    check(LoggerSecondsOf(logger, logger.timeText(n - 1)).has_value());

    LoggerChoice choice;
    choice.sensorDepth = 10;
    const PreparedSeries prepared = PrepareLoggerSeries(logger, choice);
    if (!prepared.ok) {
        check(!prepared.error.isEmpty() && prepared.series.size() == 0);
        return 0;
    }
    const DepthSeries &series = prepared.series;
    check(series.size() > 0 && series.size() == series.depth.size() && series.size() == series.sample.size());
    const StopResult stop = DetectStop(series, false);
    if (!stop.ok) return 0;
    check(stop.index < series.size());
    for (ReadingLevel level : {ReadingLevel::Smoothed, ReadingLevel::Interpolated, ReadingLevel::Mean}) {
        for (bool preset : {true, false}) {
            const RecoveryImport readings =
                RecoveryReadings(series, stop.index, ReadingTimes{preset, 0.5, level, 30}, true);
            check(readings.rows >= 0 && readings.rows < WindowRecoveryRows);
            for (int i = 1; i <= readings.rows; ++i)
                check(std::isfinite(readings.level[static_cast<size_t>(i)]) &&
                      !readings.levelText[static_cast<size_t>(i)].isEmpty());
        }
    }
    return 0;
}
