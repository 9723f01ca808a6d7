// SPDX-License-Identifier: GPL-3.0-or-later
// Logger files read into samples, the depth to water, the stop found, the readings at their times and
// the conductivity of the imported test, on files made from a known test.
#include "analysis.h"
#include "loggerfile.h"
#include "loggerfixture.h"
#include "loggerimport.h"
#include "numbers.h"
#include "testfile.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTest>
#include <cmath>

using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;
using TestSupport::LoggerSamples;

Q_DECLARE_METATYPE(LoggerLayout)
Q_DECLARE_METATYPE(LoggerValueKind)

namespace {

LoggerReadResult readBytes(const QByteArray &bytes, LoggerData &data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadLoggerDevice(buffer, data);
}

LoggerConversion conversionOf(const LoggerLayout &l)
{
    LoggerConversion c;
    c.kind = l.value == LoggerLayout::Kpa    ? LoggerValueKind::Pressure
             : l.value == LoggerLayout::Head ? LoggerValueKind::Head
                                             : LoggerValueKind::Level;
    c.sensorDepth = l.sensorDepth;
    c.casing = l.casing;
    return c;
}

// A pumping test of 60 minutes, 600 litres, on the interval 10-12 m, its readings filled in by fill.
TestRecord pumpingTest(const LoggerCurve &curve)
{
    TestRecord r =
        TestSupport::HeadedTest(0, {.depthTop = 10,
                                    .depthBottom = 12,
                                    .initialLevel = static_cast<float>(curve.initialLevel),
                                    .stableLevel = static_cast<float>(curve.depth(curve.stopMinutes()))});
    TestSupport::SetRateRows(r, {{static_cast<float>(curve.pumpMinutes), 600}});
    return r;
}

double conductivity(TestRecord r)
{
    AnalysisResult a;
    DeriveFromRecord(r, a);
    return FitRecovery(r, a) ? a.Conductivity : 0;
}

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void layoutsReadToTheSameSamples_data();
    void layoutsReadToTheSameSamples();
    void stopFound_data();
    void stopFound();
    void readingsInterpolatedAtTheirTimes();
    void readingsEveryNMinutes();
    void importFillsOnlyTheRecoveryRows();
    void conductivityOfTheImportedTest_data();
    void conductivityOfTheImportedTest();
    void errors_data();
    void errors();
    void stopGivenByTime();
};

void TestLogger::layoutsReadToTheSameSamples_data()
{
    QTest::addColumn<LoggerLayout>("layout");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("encoding");
    const auto row = [](const char *name, LoggerLayout l, double interval, const char *encoding) {
        QTest::newRow(name) << l << interval << QString::fromUtf8(encoding);
    };
    LoggerLayout l;
    row("comma, UTF-8, metadata, header, 2026/05/10 10:15:30, level", l, 10, "UTF-8");
    l = {};
    l.encoding = LoggerLayout::Utf8Bom;
    l.time = LoggerLayout::DateDash;
    row("comma, UTF-8 with BOM, 2026-05-10 10:15:30.5, 0.5 s", l, 0.5, "UTF-8 (BOM)");
    l = {};
    l.delimiter = '\t';
    l.encoding = LoggerLayout::Cp932;
    l.time = LoggerLayout::DateShort;
    l.value = LoggerLayout::Kpa;
    row("tab, code page 932, 2026/5/10 10:15, kPa, 1 min", l, 60, "CP932");
    l = {};
    l.delimiter = ';';
    l.time = LoggerLayout::DateAndClock;
    l.value = LoggerLayout::Head;
    l.crlf = false;
    row("semicolon with decimal commas, date and time apart, head, LF", l, 10, "UTF-8");
    l = {};
    l.metadata = false;
    l.time = LoggerLayout::Clock;
    l.value = LoggerLayout::Level;
    l.casing = 0.45;
    row("no metadata, time of day over midnight, level below the casing top", l, 1, "UTF-8");
    l = {};
    l.delimiter = '\t';
    l.time = LoggerLayout::ElapsedSeconds;
    l.secondColumn = false;
    row("tab, elapsed seconds, one value", l, 0.5, "UTF-8");
    l = {};
    l.encoding = LoggerLayout::Cp932;
    l.time = LoggerLayout::ElapsedMinutes;
    l.value = LoggerLayout::Kpa;
    row("code page 932, elapsed minutes, kPa", l, 30, "CP932");
    l = {};
    l.header = false;
    l.metadata = false;
    row("no header row, no metadata", l, 10, "UTF-8");
}

void TestLogger::layoutsReadToTheSameSamples()
{
    QFETCH(LoggerLayout, layout);
    QFETCH(double, interval);
    QFETCH(QString, encoding);
    LoggerCurve curve;
    curve.recoveryMinutes = 30;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, 0.002, 0, 7);
    LoggerData data;
    const LoggerReadResult read = readBytes(TestSupport::LoggerFileBytes(samples, layout), data);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(data.encoding, encoding);
    QCOMPARE(data.delimiter, QChar(QLatin1Char(layout.delimiter)));
    QCOMPARE(data.sampleCount(), samples.seconds.size());
    QCOMPARE(data.valueColumns.size(), layout.secondColumn ? size_t(2) : size_t(1));
    const int headerLines = layout.metadata ? 5 : 0;
    QCOMPARE(data.headerLine, layout.header ? headerLines + 1 : 0);
    QCOMPARE(data.firstDataLine, headerLines + (layout.header ? 1 : 0) + 1);
    QCOMPARE(data.lines.back(), data.firstDataLine + static_cast<int>(samples.seconds.size()) - 1);
    const DepthSeries series = MakeDepthSeries(data, 0, conversionOf(layout));
    QCOMPARE(series.size(), samples.seconds.size());
    for (size_t i = 0; i < series.size(); ++i) {
        // Times as written (a minute to five decimals is 0.6 ms), levels to the millimetre written.
        if (std::fabs(series.seconds[i] - samples.seconds[i]) > 0.001 ||
            std::fabs(series.depth[i] - samples.depth[i]) > 0.0006)
            QFAIL(qPrintable(QStringLiteral("sample %1: %2 s %3 m, made %4 s %5 m")
                                 .arg(i)
                                 .arg(series.seconds[i])
                                 .arg(series.depth[i])
                                 .arg(samples.seconds[i])
                                 .arg(samples.depth[i])));
    }
}

void TestLogger::stopFound_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("spikes");
    QTest::addColumn<bool>("injection");
    QTest::addColumn<double>("storage");
    QTest::newRow("clean, 0.5 s") << 0.5 << 0.0 << 0 << false << 0.5;
    QTest::newRow("clean, 1 min") << 60.0 << 0.0 << 0 << false << 0.5;
    QTest::newRow("noisy, 0.5 s") << 0.5 << 0.003 << 0 << false << 0.5;
    QTest::newRow("noisy, 10 s") << 10.0 << 0.003 << 0 << false << 0.5;
    QTest::newRow("slow start, a little noise, 0.5 s") << 0.5 << 0.0005 << 0 << false << 3.0;
    QTest::newRow("slow start, noisy, 0.5 s") << 0.5 << 0.003 << 0 << false << 3.0;
    QTest::newRow("slow start, noisy, 10 s") << 10.0 << 0.003 << 0 << false << 3.0;
    QTest::newRow("fast start, noisy, 0.5 s") << 0.5 << 0.003 << 0 << false << 0.1;
    QTest::newRow("fast start, noisy, 10 s") << 10.0 << 0.003 << 0 << false << 0.1;
    QTest::newRow("noisy, 1 min") << 60.0 << 0.003 << 0 << false << 0.5;
    QTest::newRow("spiky and noisy, 0.5 s") << 0.5 << 0.003 << 12 << false << 0.5;
    QTest::newRow("spiky, 10 s") << 10.0 << 0.001 << 6 << false << 0.5;
    QTest::newRow("injection, noisy, 0.5 s") << 0.5 << 0.003 << 0 << true << 0.5;
    QTest::newRow("injection, spiky, 10 s") << 10.0 << 0.002 << 6 << true << 0.5;
}

void TestLogger::stopFound()
{
    QFETCH(double, interval);
    QFETCH(double, noise);
    QFETCH(int, spikes);
    QFETCH(bool, injection);
    QFETCH(double, storage);
    LoggerCurve curve;
    curve.injection = injection;
    curve.storage = storage;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, noise, spikes, seed);
        DepthSeries series;
        series.seconds = samples.seconds;
        series.depth = samples.depth;
        const StopResult stop = DetectStop(series, injection ? 1 : 0);
        QVERIFY2(stop.ok, qPrintable(stop.error));
        const auto off = static_cast<long>(stop.index) - static_cast<long>(samples.stop);
        if (std::abs(off) > 1)
            QFAIL(qPrintable(
                QStringLiteral("seed %1: stop at %2, true %3").arg(seed).arg(stop.index).arg(samples.stop)));
    }
}

void TestLogger::readingsInterpolatedAtTheirTimes()
{
    // Points every 7 s from t = 0, the stop at 14 s; the level falls 1 mm a second, so every reading
    // lies between two points and is known exactly.
    DepthSeries s;
    for (int i = 0; i <= 300; ++i) {
        s.seconds.push_back(7.0 * i);
        s.depth.push_back(i <= 2 ? 5.0 : 5.0 - 0.001 * (7.0 * i - 14.0));
    }
    const RecoveryImport r = RecoveryReadings(s, 2, ReadingTimes{}, true);
    // 300 points end 2086 s after the stop: the readings up to 30 minutes (1800 s), not 35 (2100 s).
    QCOMPARE(r.rows, 17);
    for (int row = 1; row <= 17; ++row) {
        QCOMPARE(r.timeText[static_cast<size_t>(row)], PresetTimeText(row));
        QCOMPARE(r.level[static_cast<size_t>(row)],
                 5.0 - 0.001 * 60 * PresetRecoveryTimes[static_cast<size_t>(row)]);
    }
    QCOMPARE(r.levelText[1], QStringLiteral("4.970"));
    QCOMPARE(r.levelText[17], QStringLiteral("3.200"));
    QVERIFY(r.timeText[18].isEmpty() && r.levelText[18].isEmpty());
    QCOMPARE(r.stableLevelText, QStringLiteral("5.00"));
    // A spike at a reading's time is not the reading.
    DepthSeries spiky = s;
    spiky.depth[6] += 0.5;  // 42 s, one of the two points around t' = 0.5 min
    spiky.depth[11] -= 0.5; // 77 s, one of those around t' = 1 min
    const RecoveryImport despiked = RecoveryReadings(spiky, 2, ReadingTimes{}, true);
    QCOMPARE(despiked.levelText, r.levelText);
    // A point exactly at a reading time is that reading.
    const RecoveryImport exact = RecoveryReadings(s, 0, ReadingTimes{false, 0.35}, false);
    QCOMPARE(exact.timeText[1], QStringLiteral("0.35")); // 21 s, the fourth point
    QCOMPARE(exact.level[1], s.depth[3]);
    QVERIFY(exact.stableLevelText.isEmpty());
}

void TestLogger::readingsEveryNMinutes()
{
    DepthSeries s;
    for (int i = 0; i <= 60 * 60; ++i) {
        s.seconds.push_back(i);
        s.depth.push_back(5.0 - i / 3600.0);
    }
    const RecoveryImport r = RecoveryReadings(s, 0, ReadingTimes{false, 2}, false);
    QCOMPARE(r.rows, 29); // the form holds 29 readings, up to 58 minutes
    QCOMPARE(r.timeText[29], QStringLiteral("58.00"));
    QCOMPARE(r.levelText[29], FormatMask(5.0 - 58 / 60.0, Mask::D3));
}

void TestLogger::importFillsOnlyTheRecoveryRows()
{
    LoggerCurve curve;
    TestRecord r = pumpingTest(curve);
    TestSupport::SetReadings(
        r, {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0.5f}});
    r.RecIgnore[3] = 1;
    const TestRecord before = r;
    DepthSeries s;
    for (int i = 0; i <= 240; ++i) {
        s.seconds.push_back(i * 10.0);
        s.depth.push_back(6.0 - i * 0.01);
    }
    const RecoveryImport import = RecoveryReadings(s, 0, ReadingTimes{}, true); // up to 40 minutes
    ApplyRecoveryImport(r, import);
    QCOMPARE(r.RecRowCount, 19);
    QCOMPARE(r.RecTime[19], 40.0f);
    QCOMPARE(r.RecLevel[19], 3.6f);
    QCOMPARE(r.RecLevel[1], 5.97f);
    QCOMPARE(r.StableLevel, 6.0f);
    QCOMPARE(r.RecLevel[0], 6.0f);
    QCOMPARE(r.RecTime[20], 0.0f);
    QCOMPARE(r.RecLevel[20], 0.0f);
    // Nothing else changes: the ignore marks stay where they were, as with typed readings.
    QCOMPARE(TestFileText(r), TestFileText(TestSupport::WithRecoveryOf(before, r)));
    QCOMPARE(r.RecIgnore[3], int16_t(1));
}

void TestLogger::conductivityOfTheImportedTest_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("spikes");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("averageSeconds");
    QTest::newRow("0.5 s") << 0.5 << 0 << 0.0005 << 0.0;
    QTest::newRow("10 s") << 10.0 << 0 << 0.0005 << 0.0;
    QTest::newRow("0.5 s, spikes") << 0.5 << 40 << 0.0005 << 0.0;
    QTest::newRow("0.5 s, 1 mm noise, mean of 20 s") << 0.5 << 0 << 0.001 << 20.0;
    QTest::newRow("0.5 s, 3 mm noise, mean of 20 s") << 0.5 << 0 << 0.003 << 20.0;
    QTest::newRow("10 s, 1 mm noise, mean of 30 s") << 10.0 << 0 << 0.001 << 30.0;
}

void TestLogger::conductivityOfTheImportedTest()
{
    QFETCH(double, interval);
    QFETCH(int, spikes);
    QFETCH(double, noise);
    QFETCH(double, averageSeconds);
    const LoggerCurve curve;
    // k from the exact levels at the preset times.
    TestRecord exact = pumpingTest(curve);
    for (int row = 1; row <= 25; ++row) {
        exact.RecTime[static_cast<size_t>(row)] = PresetRecoveryTimes[static_cast<size_t>(row)];
        exact.RecLevel[static_cast<size_t>(row)] = static_cast<float>(
            curve.depth(curve.stopMinutes() + PresetRecoveryTimes[static_cast<size_t>(row)]));
    }
    exact.RecRowCount = 25;
    const double kExact = conductivity(exact);
    QVERIFY(kExact > 0);

    // The same test through a logger file with noise (a reading of a single sample takes half a
    // millimetre at most: the steepest of the windows over the late, close readings picks up a noisier
    // level; more noise needs the mean of the points around each reading), spikes anywhere, the stop
    // found by itself.
    const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, noise, spikes, 1);
    LoggerData data;
    const LoggerReadResult read = readBytes(TestSupport::LoggerFileBytes(samples, LoggerLayout{}), data);
    QVERIFY2(read.ok, qPrintable(read.error));
    const DepthSeries series = MakeDepthSeries(data, 0, LoggerConversion{});
    const StopResult stop = DetectStop(series, 0);
    QVERIFY2(stop.ok, qPrintable(stop.error));
    QVERIFY(std::abs(static_cast<long>(stop.index) - static_cast<long>(samples.stop)) <= 1);
    TestRecord imported = pumpingTest(curve);
    ReadingTimes times;
    times.averageSeconds = averageSeconds;
    ApplyRecoveryImport(imported, RecoveryReadings(series, stop.index, times, true));
    QCOMPARE(imported.RecRowCount, 25);
    const double kImported = conductivity(imported);
    if (std::fabs(kImported / kExact - 1) > 0.01)
        QFAIL(
            qPrintable(QStringLiteral("k %1 against %2 from the exact readings").arg(kImported).arg(kExact)));
}

void TestLogger::errors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("line");
    QTest::newRow("no time column") << QByteArray("水位計\r\n水位,水温\r\n1.0,14\r\n1.1,14\r\n1.2,14\r\n")
                                    << QStringLiteral("3 行目: 時刻の列が見つかりません。") << 3;
    QTest::newRow("no numeric column")
        << QByteArray("日時,状態\r\n2026/05/10 10:00:00,OK\r\n2026/05/10 10:00:01,OK\r\n")
        << QStringLiteral("数値の列が見つかりません。") << 0;
    QTest::newRow("time going back")
        << QByteArray(
               "日時,水位\r\n2026/05/10 10:00:00,1\r\n2026/05/10 10:00:01,1\r\n2026/05/10 10:00:02,1\r\n"
               "2026/05/10 10:00:01,1\r\n")
        << QStringLiteral("5 行目: 時刻が前のデータ (4 行目) より後になっていません: 2026/05/10 10:00:01")
        << 5;
    QTest::newRow("time standing still")
        << QByteArray("t(s)\tlevel\n0\t1\n1\t1\n1\t1\n")
        << QStringLiteral("4 行目: 時刻が前のデータ (3 行目) より後になっていません: 1") << 4;
    QTest::newRow("a value that is no number")
        << QByteArray(
               "日時,水位\r\n2026/05/10 10:00:00,1\r\n2026/05/10 10:00:01,1\r\n2026/05/10 10:00:02,1\r\n"
               "2026/05/10 10:00:03,ERR\r\n")
        << QStringLiteral("5 行目: 数値を読めません: ERR") << 5;
    QTest::newRow("bytes of no code page")
        << QByteArray("日時,水位\r\n2026/05/10 10:00:00,1\r\n\x81\xff\r\n")
        << QStringLiteral("3 行目: UTF-8 としてもシフトJIS(コードページ932)としても読めない文字があります。")
        << 3;
}

void TestLogger::errors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, line);
    LoggerData data;
    const LoggerReadResult read = readBytes(file, data);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, error);
    QCOMPARE(read.line, line);
    QCOMPARE(data.sampleCount(), size_t(0));
}

void TestLogger::stopGivenByTime()
{
    LoggerCurve curve;
    curve.recoveryMinutes = 20;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 3);
    LoggerData data;
    QVERIFY(readBytes(TestSupport::LoggerFileBytes(samples, LoggerLayout{}), data).ok);
    const DepthSeries series = MakeDepthSeries(data, 0, LoggerConversion{});
    // The stop at 2026-05-11 00:42:00, 62 minutes after the first sample, written as the file writes it.
    const auto at = LoggerSecondsOf(data, u"2026-05-11 00:42:04");
    QVERIFY(at);
    QCOMPARE(*at, 62 * 60.0 + 4);
    const StopResult stop = StopAtSeconds(series, *at, 0);
    QVERIFY2(stop.ok, qPrintable(stop.error));
    QCOMPARE(data.timeText(series.sample[stop.index]), QStringLiteral("2026/05/11 00:42:00"));
    QCOMPARE(data.lines[series.sample[stop.index]], 6 + 1 + 372);

    // A stop after the last sample, and one with no recovery after it (the pumping phase still falling
    // at the end of a file cut at the stop).
    QCOMPARE(StopAtSeconds(series, series.seconds.back() + 1, 0).error,
             QStringLiteral("停止時刻が最後のデータより後です。"));
    DepthSeries pumping;
    for (size_t i = 0; i <= samples.stop; ++i) {
        pumping.seconds.push_back(series.seconds[i]);
        pumping.depth.push_back(series.depth[i]);
    }
    QCOMPARE(DetectStop(pumping, 0).error, QStringLiteral("停止後に水位が回復していません。"));
    QCOMPARE(StopAtSeconds(pumping, pumping.seconds.back(), 0).error,
             QStringLiteral("停止後に水位が回復していません。"));
    // Read as an injection, the recovering level of a pumping test does not recover.
    QCOMPARE(StopAtSeconds(series, *at, 1).error, QStringLiteral("停止後に水位が回復していません。"));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
