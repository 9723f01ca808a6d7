// SPDX-License-Identifier: GPL-3.0-or-later
// Logger files read into samples, the depth to water, the stop found, the readings at their times and
// the conductivity of the imported test, on files made from known tests in the layouts of plain tables
// and of the makers' programs, with noise, surges, plateaus, pauses, gaps and over-range codes.
#include "core/loggerfile.h"
#include "core/loggerimport.h"
#include "core/loggerstop.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "tests/support/loggerfixture.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>

using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;
using TestSupport::LoggerSamples;
using TestSupport::MakerLayout;

Q_DECLARE_METATYPE(LoggerLayout)
Q_DECLARE_METATYPE(MakerLayout)
Q_DECLARE_METATYPE(LoggerCurve)
Q_DECLARE_METATYPE(LoggerMaker)
Q_DECLARE_METATYPE(LoggerUnit)
Q_DECLARE_METATYPE(LoggerMeasure)
Q_DECLARE_METATYPE(LoggerFix)

namespace {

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

DepthSeries seriesOf(const LoggerSamples &s)
{
    DepthSeries series;
    series.seconds = s.seconds;
    series.depth = s.depth;
    for (size_t i = 0; i < s.seconds.size(); ++i)
        series.sample.push_back(static_cast<uint32_t>(i));
    return series;
}

// The curves the stop is looked for in.
LoggerCurve surging()
{
    LoggerCurve c;
    c.surge = 3; // deeper than the level at the stop
    return c;
}
LoggerCurve plateaued()
{
    LoggerCurve c;
    c.plateau = 4;
    return c;
}
LoggerCurve paused()
{
    LoggerCurve c;
    c.pauseAt = 20;
    c.pauseMinutes = 5;
    return c;
}
LoggerCurve injectedEarly()
{
    // An injection logged every second, the logger started three minutes before.
    LoggerCurve c;
    c.injection = true;
    c.restMinutes = 3;
    c.initialLevel = 6;
    c.slope = 1.0;
    return c;
}

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void layoutsReadToTheSameSamples_data();
    void layoutsReadToTheSameSamples();
    void makersFilesRead_data();
    void makersFilesRead();
    void unitsAndMeasuresOfNames_data();
    void unitsAndMeasuresOfNames();
    void absurdLevelsRefused_data();
    void absurdLevelsRefused();
    void stopFound_data();
    void stopFound();
    void wrongDirectionRefused_data();
    void wrongDirectionRefused();
    void readingsInterpolatedAtTheirTimes();
    void readingsEveryNMinutes();
    void smoothedReadingsFollowTheCurve();
    void gapsAreNotBridged();
    void dataFaultsReportedWithTheirLines();
    void importClearsTheMarksOfItsRows();
    void conductivityOfTheImportedTest_data();
    void conductivityOfTheImportedTest();
    void errors_data();
    void errors();
    void filesThatAreNoLoggerFiles();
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
    // Dates as other countries write them; the order of day and month is decided where the date
    // changes at midnight, since the 10th and the 11th of May leave it open until then.
    l = {};
    l.time = LoggerLayout::DayFirstSlash;
    row("day first, 10/05/2026 23:40:00", l, 10, "UTF-8");
    l = {};
    l.delimiter = '\t';
    l.time = LoggerLayout::DayFirstDot;
    row("day first with dots, 10.05.2026 23:40:00", l, 10, "UTF-8");
    l = {};
    l.time = LoggerLayout::MonthFirstAmPm;
    row("month first with AM/PM, 05/10/2026 11:40:00 PM", l, 10, "UTF-8");
    l = {};
    l.time = LoggerLayout::TwoDigitYear;
    row("two-digit year first, 26/05/10 23:40:00", l, 10, "UTF-8");
    l = {};
    l.time = LoggerLayout::IsoZone;
    row("ISO with a time-zone suffix, 2026-05-10T23:40:00+09:00", l, 10, "UTF-8");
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
    const LoggerReadResult read =
        TestSupport::ReadLoggerBytes(TestSupport::LoggerFileBytes(samples, layout), data);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(data.encoding, encoding);
    QCOMPARE(data.delimiter, QChar(QLatin1Char(layout.delimiter)));
    QCOMPARE(data.sampleCount(), samples.seconds.size());
    QCOMPARE(data.valueColumns.size(), layout.secondColumn ? size_t(2) : size_t(1));
    const int headerLines = layout.metadata ? 5 : 0;
    QCOMPARE(data.headerLine, layout.header ? headerLines + 1 : 0);
    QCOMPARE(data.firstDataLine, headerLines + (layout.header ? 1 : 0) + 1);
    QCOMPARE(data.lines.back(), data.firstDataLine + static_cast<int>(samples.seconds.size()) - 1);
    if (data.timeForm == LoggerTimeForm::DateTime) {
        QVERIFY(data.dateOrders.certain());
        // 2026-05-10 23:40:00 in seconds from 1970.
        QCOMPARE(data.firstTime, 1778456400.0);
    }
    const size_t column = layout.temperatureFirst ? 1 : 0;
    const DepthSeries series = MakeDepthSeries(data, column, conversionOf(layout));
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

void TestLogger::makersFilesRead_data()
{
    QTest::addColumn<MakerLayout>("layout");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("column");   // the column taken by default
    QTest::addColumn<LoggerUnit>("unit");  // its unit as the file gives it
    QTest::addColumn<int>("columns");      // value columns found
    QTest::addColumn<double>("tolerance"); // m, from the decimals the maker writes
    const auto row = [](const char *name, LoggerMaker maker, const char *unit, bool absolute, double interval,
                        const char *column, LoggerUnit u, int columns, double tolerance) {
        MakerLayout l;
        l.maker = maker;
        l.unit = QString::fromUtf8(unit);
        l.absolute = absolute;
        QTest::newRow(name) << l << interval << QString::fromUtf8(column) << u << columns << tolerance;
    };
    row("Solinst Levelogger CSV, UNIT: cm under the channel", LoggerMaker::SolinstCsv, "cm", false, 0.5,
        "LEVEL", LoggerUnit::Centimetre, 2, 0.00006);
    row("Solinst Levelogger CSV, absolute LEVEL in m", LoggerMaker::SolinstCsv, "m", true, 10, "LEVEL",
        LoggerUnit::Metre, 2, 0.0006);
    row("Solinst Levelogger CSV, feet", LoggerMaker::SolinstCsv, "ft", false, 10, "LEVEL", LoggerUnit::Foot,
        2, 0.00005);
    row("Solinst Levelogger Gold, tab-indented channel notes, 100 ms", LoggerMaker::SolinstGold, "cm", false,
        0.5, "LEVEL", LoggerUnit::Centimetre, 1, 0.00006);
    row("Solinst .xle", LoggerMaker::SolinstXle, "m", false, 0.25, "LEVEL", LoggerUnit::Metre, 2, 0.00006);
    row("In-Situ Win-Situ 5, Pressure (PSI)", LoggerMaker::WinSitu, "psi", false, 1, "Pressure (PSI)",
        LoggerUnit::Psi, 3, 0.00006);
    row("In-Situ Win-Situ 5, PSIA sensor", LoggerMaker::WinSitu, "psi", true, 10, "Pressure (PSI)",
        LoggerUnit::Psi, 3, 0.0006);
    row("Van Essen Diver .MON, PRESSURE in cm", LoggerMaker::DiverMon, "cm", true, 10, "PRESSURE",
        LoggerUnit::Centimetre, 2, 0.0006);
    row("Diver-Office CSV, Water head[cm]", LoggerMaker::DiverCsv, "cm", false, 10, "Water head[cm]",
        LoggerUnit::Centimetre, 2, 0.00006);
    row("HOBOware, Abs Pres, kPa, month first with AM/PM", LoggerMaker::Hobo, "kPa", true, 10,
        "Abs Pres, kPa (LGR S/N: 10123456, SEN S/N: 10123456)", LoggerUnit::Kilopascal, 2, 0.0006);
    row("HOBOware, Abs Pres, psi", LoggerMaker::Hobo, "psi", true, 10,
        "Abs Pres, psi (LGR S/N: 10123456, SEN S/N: 10123456)", LoggerUnit::Psi, 2, 0.0008);
    MakerLayout semicolon;
    semicolon.semicolon = true;
    semicolon.unit = QStringLiteral("cm");
    QTest::newRow("Solinst Levelogger CSV with ; and decimal commas")
        << semicolon << 1.0 << QStringLiteral("LEVEL") << LoggerUnit::Centimetre << 2 << 0.00006;
    MakerLayout diverSemicolon;
    diverSemicolon.maker = LoggerMaker::DiverCsv;
    diverSemicolon.semicolon = true;
    diverSemicolon.unit = QStringLiteral("cm");
    QTest::newRow("Diver-Office CSV with ;") << diverSemicolon << 10.0 << QStringLiteral("Water head[cm]")
                                             << LoggerUnit::Centimetre << 2 << 0.00006;
    MakerLayout yearFirst;
    yearFirst.maker = LoggerMaker::Hobo;
    yearFirst.unit = QStringLiteral("kPa");
    yearFirst.absolute = true;
    yearFirst.yearFirst = true;
    QTest::newRow("HOBOware, two-digit year first, 26/05/13 09:00:00")
        << yearFirst << 10.0 << QStringLiteral("Abs Pres, kPa (LGR S/N: 10123456, SEN S/N: 10123456)")
        << LoggerUnit::Kilopascal << 2 << 0.0006;
}

void TestLogger::makersFilesRead()
{
    QFETCH(MakerLayout, layout);
    QFETCH(double, interval);
    QFETCH(QString, column);
    QFETCH(LoggerUnit, unit);
    QFETCH(int, columns);
    QFETCH(double, tolerance);
    LoggerCurve curve;
    curve.recoveryMinutes = 20;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, 0.001, 0, 3);
    LoggerData data;
    const LoggerReadResult read =
        TestSupport::ReadLoggerBytes(TestSupport::MakerFileBytes(samples, layout), data);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(data.maker, layout.maker);
    QCOMPARE(data.sampleCount(), samples.seconds.size());
    QCOMPARE(static_cast<int>(data.valueColumns.size()), columns);
    const std::optional<size_t> chosen = DefaultLoggerColumn(data);
    QVERIFY(chosen);
    const LoggerColumn &c = data.valueColumns[*chosen];
    QCOMPARE(c.name, column);
    QCOMPARE(c.unit, unit);
    // A Levelogger does not say that its LEVEL includes the atmosphere: its values do.
    QCOMPARE(c.absolute, layout.absolute && layout.maker != LoggerMaker::SolinstCsv);
    // 2026-05-13 09:00:00, whatever the order the maker writes its dates in.
    QCOMPARE(data.firstTime, 1778662800.0);

    // Without the atmosphere an absolute pressure is refused, naming the fix; with the barometer's file
    // it gives the depths made.
    LoggerChoice choice;
    choice.sensorDepth = layout.sensorDepth;
    PreparedSeries p = PrepareLoggerSeries(data, choice);
    LoggerData baro;
    if (layout.absolute) {
        QVERIFY(!p.ok);
        QCOMPARE(p.fix, LoggerFix::Atmosphere);
        QVERIFY2(p.message(true).contains(u"--baro"), qPrintable(p.message(true)));
        const LoggerReadResult b = TestSupport::ReadLoggerBytes(
            TestSupport::BarometerFileBytes(0, samples.seconds.back(),
                                            layout.maker == LoggerMaker::DiverMon ? LoggerMaker::DiverMon
                                                                                  : LoggerMaker::Hobo),
            baro);
        QVERIFY2(b.ok, qPrintable(b.error));
        choice.atmosphere = {LoggerAtmosphere::Source::Barometer, 0, &baro};
        p = PrepareLoggerSeries(data, choice);
    }
    QVERIFY2(p.ok, qPrintable(p.error));
    QCOMPARE(p.series.size(), samples.seconds.size());
    // The barometer every 15 minutes follows the atmosphere to 0.01 kPa, a millimetre of water.
    const double atmosphereError = layout.absolute ? 0.0012 : 0;
    for (size_t i = 0; i < p.series.size(); ++i)
        if (std::fabs(p.series.seconds[i] - samples.seconds[i]) > 0.001 ||
            std::fabs(p.series.depth[i] - samples.depth[i]) > tolerance + atmosphereError)
            QFAIL(qPrintable(QStringLiteral("sample %1: %2 s %3 m, made %4 s %5 m")
                                 .arg(i)
                                 .arg(p.series.seconds[i])
                                 .arg(p.series.depth[i], 0, 'f', 5)
                                 .arg(samples.seconds[i])
                                 .arg(samples.depth[i], 0, 'f', 5)));
}

void TestLogger::unitsAndMeasuresOfNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LoggerUnit>("unit");
    QTest::addColumn<LoggerMeasure>("measure");
    QTest::addColumn<bool>("absolute");
    const auto row = [](const char16_t *name, LoggerUnit u, LoggerMeasure m, bool absolute = false) {
        const QString n = QString::fromUtf16(name);
        QTest::newRow(qPrintable(n)) << n << u << m << absolute;
    };
    row(u"水位(m)", LoggerUnit::Metre, LoggerMeasure::Level);
    row(u"水位[cm]", LoggerUnit::Centimetre, LoggerMeasure::Level);
    row(u"Depth to Water (ft)", LoggerUnit::Foot, LoggerMeasure::Level);
    row(u"Water Level, meters (LGR S/N: 1)", LoggerUnit::Metre, LoggerMeasure::Level);
    row(u"Depth (m)", LoggerUnit::Metre, LoggerMeasure::Head);
    row(u"Water head[cm]", LoggerUnit::Centimetre, LoggerMeasure::Head);
    row(u"水頭(mm)", LoggerUnit::Millimetre, LoggerMeasure::Head);
    row(u"Level (in)", LoggerUnit::Inch, LoggerMeasure::Level);
    row(u"圧力(kPa)", LoggerUnit::Kilopascal, LoggerMeasure::Pressure);
    row(u"Pressure (PSI)", LoggerUnit::Psi, LoggerMeasure::Pressure);
    row(u"Pressure (PSIA)", LoggerUnit::Psi, LoggerMeasure::Pressure, true);
    row(u"Pressure[cmH2O]", LoggerUnit::CentimetreOfWater, LoggerMeasure::Pressure);
    row(u"Abs Pres, kPa (LGR S/N: 1, SEN S/N: 1)", LoggerUnit::Kilopascal, LoggerMeasure::Pressure, true);
    row(u"Baro (mbar)", LoggerUnit::Millibar, LoggerMeasure::Unknown);
    row(u"気圧(hPa)", LoggerUnit::Hectopascal, LoggerMeasure::Pressure);
    row(u"Sensor (bar)", LoggerUnit::Bar, LoggerMeasure::Pressure);
    row(u"Head (mH2O)", LoggerUnit::MetreOfWater, LoggerMeasure::Head);
    row(u"Column (inH₂O)", LoggerUnit::InchOfWater, LoggerMeasure::Head);
    row(u"P (Pa)", LoggerUnit::Pascal, LoggerMeasure::Pressure);
    row(u"水温(℃)", LoggerUnit::Unknown, LoggerMeasure::Temperature);
    row(u"Temperature (C)", LoggerUnit::Unknown, LoggerMeasure::Temperature);
    row(u"Specific Conductivity (µS/cm)", LoggerUnit::Unknown, LoggerMeasure::Conductivity);
    row(u"Battery (V)", LoggerUnit::Unknown, LoggerMeasure::Battery);
    row(u"#", LoggerUnit::Unknown, LoggerMeasure::Record);
    row(u"ms", LoggerUnit::Unknown, LoggerMeasure::SubSecond);
    row(u"Elapsed Time / Seconds", LoggerUnit::Unknown, LoggerMeasure::Elapsed);
    row(u"LEVEL", LoggerUnit::Unknown, LoggerMeasure::Level);
}

void TestLogger::unitsAndMeasuresOfNames()
{
    QFETCH(QString, name);
    QFETCH(LoggerUnit, unit);
    QFETCH(LoggerMeasure, measure);
    QFETCH(bool, absolute);
    const auto u = UnitInName(name);
    QCOMPARE(u ? u->unit : LoggerUnit::Unknown, unit);
    // The barometer's pressure of the row above is one the name does not call so: it takes its unit.
    QCOMPARE(MeasureOfName(name), measure == LoggerMeasure::Unknown && u ? LoggerMeasure::Pressure : measure);
    QCOMPARE(NameSaysAbsolute(name) || (u && u->absolute), absolute);
    // A Levelogger's LEVEL is the water above its sensor.
    if (name == u"LEVEL") QCOMPARE(MeasureOfName(name, true), LoggerMeasure::Head);
}

void TestLogger::absurdLevelsRefused_data()
{
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<double>("scale");       // the value written in another unit than named
    QTest::addColumn<int>("value");          // LoggerLayout::Value
    QTest::addColumn<double>("sensorDepth"); // given to the import (0: none)
    QTest::addColumn<double>("atmosphere");  // kPa added to the written pressure
    QTest::addColumn<double>("jump");        // m added to the depths from the middle of the file on
    QTest::addColumn<QString>("error");      // the start of the message
    QTest::addColumn<LoggerFix>("fix");
    QTest::newRow("a level in cm named as m")
        << QStringLiteral("水位(m)") << 100.0 << int(LoggerLayout::Level) << 0.0 << 0.0 << 0.0
        << QStringLiteral("水位が GL-") << LoggerFix::Unit;
    QTest::newRow("a head in feet named as m")
        << QStringLiteral("水頭(m)") << 1 / 0.3048 << int(LoggerLayout::Head) << 10.0 << 0.0 << 0.0
        << QStringLiteral("水位が GL+") << LoggerFix::Unit;
    QTest::newRow("an absolute pressure taken as gauge")
        << QStringLiteral("圧力(kPa)") << 1.0 << int(LoggerLayout::Kpa) << 10.0 << 101.3 << 0.0
        << QStringLiteral("水位が GL+") << LoggerFix::Atmosphere;
    QTest::newRow("a pressure in kPa named as psi")
        << QStringLiteral("Pressure (PSI)") << 1.0 << int(LoggerLayout::Kpa) << 10.0 << 0.0 << 0.0
        << QStringLiteral("水位が GL+") << LoggerFix::Unit;
    QTest::newRow("a jump no water level makes (two loggers' files put together)")
        << QStringLiteral("水位(m)") << 1.0 << int(LoggerLayout::Level) << 0.0 << 0.0 << 30.0
        << QStringLiteral("行目で水位が 30.0 m 跳んでいます") << LoggerFix::Column;
}

void TestLogger::absurdLevelsRefused()
{
    QFETCH(QString, valueName);
    QFETCH(double, scale);
    QFETCH(int, value);
    QFETCH(double, sensorDepth);
    QFETCH(double, atmosphere);
    QFETCH(double, jump);
    QFETCH(QString, error);
    QFETCH(LoggerFix, fix);
    LoggerCurve curve;
    curve.recoveryMinutes = 20;
    LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 2);
    LoggerLayout l;
    l.value = static_cast<LoggerLayout::Value>(value);
    l.valueName = valueName;
    l.valueScale = scale;
    if (atmosphere > 0)
        for (double &d : samples.depth)
            d -= atmosphere / 9.80665; // the head on the sensor with the atmosphere on the water
    for (size_t i = samples.depth.size() / 2; i < samples.depth.size(); ++i)
        samples.depth[i] += jump;
    LoggerData data;
    QVERIFY(TestSupport::ReadLoggerBytes(TestSupport::LoggerFileBytes(samples, l), data).ok);
    LoggerChoice choice;
    if (sensorDepth > 0) choice.sensorDepth = sensorDepth;
    const PreparedSeries p = PrepareLoggerSeries(data, choice);
    QVERIFY(!p.ok);
    QVERIFY2(p.error.startsWith(error) || (jump > 0 && p.error.contains(error)), qPrintable(p.error));
    QCOMPARE(p.fix, fix);
    QCOMPARE(p.series.size(), size_t(0));
}

void TestLogger::stopFound_data()
{
    QTest::addColumn<LoggerCurve>("curve");
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("spikes");
    const auto row = [](const char *name, LoggerCurve c, double interval, double noise, int spikes = 0) {
        QTest::newRow(name) << c << interval << noise << spikes;
    };
    LoggerCurve c;
    row("clean, 0.5 s", c, 0.5, 0);
    row("clean, 1 min", c, 60, 0);
    row("noisy, 0.5 s", c, 0.5, 0.003);
    row("noisy, 10 s", c, 10, 0.003);
    row("noisy, 1 min", c, 60, 0.003);
    row("spiky and noisy, 0.5 s", c, 0.5, 0.003, 12);
    row("spiky, 10 s", c, 10, 0.001, 6);
    c.storage = 3;
    row("slow start, a little noise, 0.5 s", c, 0.5, 0.0005);
    row("slow start, noisy, 0.5 s", c, 0.5, 0.003);
    row("slow start, noisy, 10 s", c, 10, 0.003);
    c.storage = 0.1;
    row("fast start, noisy, 0.5 s", c, 0.5, 0.003);
    row("fast start, noisy, 10 s", c, 10, 0.003);
    c = {};
    c.injection = true;
    row("injection, noisy, 0.5 s", c, 0.5, 0.003);
    row("injection, spiky, 10 s", c, 10, 0.002, 6);
    row("a surge at the start deeper than the stop, 1 s", surging(), 1, 0.002);
    row("a surge at the start deeper than the stop, 10 s", surging(), 10, 0.002);
    row("a plateau minutes after the start, 1 s", plateaued(), 1, 0.002);
    row("a plateau minutes after the start, 10 s", plateaued(), 10, 0.001);
    row("a pause of the pump, 1 s", paused(), 1, 0.002);
    row("a pause of the pump, 10 s", paused(), 10, 0.002);
    row("an injection every second, the logger started 3 min before", injectedEarly(), 1, 0.002);
}

void TestLogger::stopFound()
{
    QFETCH(LoggerCurve, curve);
    QFETCH(double, interval);
    QFETCH(double, noise);
    QFETCH(int, spikes);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, noise, spikes, seed);
        const StopResult stop = DetectStop(seriesOf(samples), curve.injection, curve.initialLevel);
        QVERIFY2(stop.ok, qPrintable(stop.error));
        const auto off = static_cast<long>(stop.index) - static_cast<long>(samples.stop);
        if (std::abs(off) > 1)
            QFAIL(qPrintable(
                QStringLiteral("seed %1: stop at %2, true %3").arg(seed).arg(stop.index).arg(samples.stop)));
    }
}

void TestLogger::wrongDirectionRefused_data()
{
    QTest::addColumn<LoggerCurve>("curve");
    QTest::addColumn<int>("testKind");
    QTest::addColumn<double>("initialLevel");
    QTest::addColumn<QString>("error");
    LoggerCurve injection;
    injection.injection = true;
    injection.initialLevel = 6;
    QTest::newRow("injection data into a pumping test")
        << injection << 0 << std::nan("")
        << QStringLiteral("水位は揚水試験のように下がってから上がるのではなく");
    QTest::newRow("pumping data into an injection test")
        << LoggerCurve{} << 1 << std::nan("")
        << QStringLiteral("水位は注水試験のように上がってから下がるのではなく");
    // Cut right after the injection: the rise alone looks like a recovery; the level before the test
    // tells it is none.
    LoggerCurve cut = injection;
    cut.recoveryMinutes = 0.2;
    QTest::newRow("an injection cut at its end, into a pumping test with its level before")
        << cut << 0 << 6.0 << QStringLiteral("停止時の水位 GL-");
}

void TestLogger::wrongDirectionRefused()
{
    QFETCH(LoggerCurve, curve);
    QFETCH(int, testKind);
    QFETCH(double, initialLevel);
    QFETCH(QString, error);
    const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 4);
    const StopResult stop = DetectStop(seriesOf(samples), testKind == 1, initialLevel);
    QVERIFY(!stop.ok);
    QVERIFY2(stop.error.startsWith(error), qPrintable(stop.error));
    QCOMPARE(stop.fix, LoggerFix::TestKind);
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
    ReadingTimes plain;
    plain.level = ReadingLevel::Interpolated;
    const RecoveryImport r = RecoveryReadings(s, 2, plain, true);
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
    QCOMPARE(RecoveryReadings(spiky, 2, plain, true).levelText, r.levelText);
    // A point exactly at a reading time is that reading.
    ReadingTimes every = plain;
    every.preset = false;
    every.everyMinutes = 0.35;
    const RecoveryImport exact = RecoveryReadings(s, 0, every, false);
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
    ReadingTimes times;
    times.preset = false;
    times.everyMinutes = 2;
    times.level = ReadingLevel::Interpolated;
    const RecoveryImport r = RecoveryReadings(s, 0, times, false);
    QCOMPARE(r.rows, 29); // the form holds 29 readings, up to 58 minutes
    QCOMPARE(r.timeText[29], QStringLiteral("58.00"));
    QCOMPARE(r.levelText[29], FormatMask(5.0 - 58 / 60.0, Mask::D3));
}

void TestLogger::smoothedReadingsFollowTheCurve()
{
    // With 2 mm of noise every 10 s, the default readings lie within 1 mm of the curve from 5 minutes
    // on, where the window of t'/2 to 2t' holds 30 points and more; the plain interpolation does not.
    const LoggerCurve curve;
    double worstSmoothed = 0, worstPlain = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.002, 0, seed);
        const DepthSeries series = seriesOf(samples);
        ReadingTimes plain;
        plain.level = ReadingLevel::Interpolated;
        const RecoveryImport smoothed = RecoveryReadings(series, samples.stop, ReadingTimes{}, false);
        const RecoveryImport interpolated = RecoveryReadings(series, samples.stop, plain, false);
        QCOMPARE(smoothed.rows, 25);
        for (size_t row = 1; row <= 25; ++row) {
            const double truth = curve.depth(curve.stopMinutes() + smoothed.minutes[row]);
            if (smoothed.minutes[row] < 5) continue;
            worstSmoothed = std::max(worstSmoothed, std::fabs(smoothed.level[row] - truth));
            worstPlain = std::max(worstPlain, std::fabs(interpolated.level[row] - truth));
        }
    }
    QVERIFY2(worstSmoothed < 0.001, qPrintable(QString::number(worstSmoothed)));
    QVERIFY2(worstPlain > 0.002, qPrintable(QString::number(worstPlain)));
    // The first, fast minutes stay sharp: without noise the default readings are those of the curve.
    const LoggerSamples clean = TestSupport::SampleCurve(curve, 1, 0, 0, 1);
    const RecoveryImport r = RecoveryReadings(seriesOf(clean), clean.stop, ReadingTimes{}, false);
    for (size_t row = 1; row <= 25; ++row)
        QVERIFY2(std::fabs(r.level[row] - curve.depth(curve.stopMinutes() + r.minutes[row])) < 0.0005,
                 qPrintable(QStringLiteral("t' %1").arg(r.minutes[row])));
}

void TestLogger::gapsAreNotBridged()
{
    // The logger lost 7 to 11 minutes after the stop (a battery changed): the readings at 8 and 10
    // minutes are left out, the following times take their rows.
    const LoggerCurve curve;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 6);
    MakerLayout l;
    l.gapFrom = samples.stopSeconds + 7 * 60;
    l.gapTo = samples.stopSeconds + 11 * 60;
    LoggerData data;
    QVERIFY(TestSupport::ReadLoggerBytes(TestSupport::MakerFileBytes(samples, l), data).ok);
    LoggerChoice choice;
    choice.sensorDepth = l.sensorDepth;
    const PreparedSeries p = PrepareLoggerSeries(data, choice);
    QVERIFY2(p.ok, qPrintable(p.error));
    const StopResult stop = DetectStop(p.series, false);
    QVERIFY(stop.ok);
    for (ReadingLevel level : {ReadingLevel::Smoothed, ReadingLevel::Interpolated}) {
        ReadingTimes times;
        times.level = level;
        const RecoveryImport r = RecoveryReadings(p.series, stop.index, times, false);
        QCOMPARE(r.skipped, (std::vector<QString>{QStringLiteral("8.00"), QStringLiteral("10.00")}));
        QCOMPARE(r.rows, 23);
        QCOMPARE(r.timeText[8], QStringLiteral("6.00"));
        QCOMPARE(r.timeText[9], QStringLiteral("12.00"));
        const QStringList summary = LoggerImportSummary(data, p, r, {});
        QVERIFY2(
            summary.contains(QStringLiteral("データの欠けた間の読み取り時刻を飛ばしました: 8.00, 10.00 分")),
            qPrintable(summary.join(u'\n')));
    }
}

void TestLogger::dataFaultsReportedWithTheirLines()
{
    // Over-range codes in the level, a temperature on every tenth row only, the first 30 rows of the
    // download written again at the end: the codes are skipped (never a level of 0) and reported with
    // their lines, the copies dropped, the stop and the readings as without them.
    const LoggerCurve curve;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 8);
    for (LoggerMaker maker : {LoggerMaker::SolinstCsv, LoggerMaker::SolinstGold, LoggerMaker::SolinstXle,
                              LoggerMaker::WinSitu, LoggerMaker::DiverCsv, LoggerMaker::Hobo}) {
        MakerLayout l;
        l.maker = maker;
        l.unit = maker == LoggerMaker::Hobo ? QStringLiteral("kPa") : QStringLiteral("cm");
        l.overRange = {100, 101, samples.stop + 30};
        // HOBOware leaves a reading it has not empty: no code to count, a point less.
        const bool codes = maker != LoggerMaker::Hobo;
        l.sparseTemperature = codes;
        l.mergedRows = maker == LoggerMaker::SolinstXle ? 0 : 30;
        LoggerData data;
        const LoggerReadResult read =
            TestSupport::ReadLoggerBytes(TestSupport::MakerFileBytes(samples, l), data);
        QVERIFY2(read.ok, qPrintable(LoggerMakerName(maker) + u' ' + read.error));
        QCOMPARE(data.sampleCount(), samples.seconds.size());
        QCOMPARE(data.duplicates, l.mergedRows);
        LoggerChoice choice;
        choice.sensorDepth = l.sensorDepth;
        const PreparedSeries p = PrepareLoggerSeries(data, choice);
        QVERIFY2(p.ok, qPrintable(p.error));
        const LoggerColumn &c = data.valueColumns[p.column];
        QCOMPARE(c.overRange, codes ? 3 : 0);
        QCOMPARE(c.overRangeLines.size(), size_t(codes ? 3 : 0));
        if (codes) QCOMPARE(c.overRangeLines[0], data.lines[99] + (maker == LoggerMaker::SolinstXle ? 7 : 1));
        QCOMPARE(p.series.size(), samples.seconds.size() - 3);
        const double deepest = *std::max_element(p.series.depth.begin(), p.series.depth.end());
        QVERIFY(deepest < curve.depth(curve.stopMinutes()) + 0.01);
        const StopResult stop = DetectStop(p.series, false);
        QVERIFY2(stop.ok, qPrintable(stop.error));
        QVERIFY(std::abs(static_cast<long>(p.series.sample[stop.index]) - static_cast<long>(samples.stop)) <=
                1);
        const RecoveryImport r = RecoveryReadings(p.series, stop.index, ReadingTimes{}, false);
        const QStringList summary = LoggerImportSummary(data, p, r, {});
        QVERIFY2(summary.join(u'\n').contains(QStringLiteral("範囲外・エラーの値 3 点を飛ばしました")) ==
                     codes,
                 qPrintable(summary.join(u'\n')));
        if (l.mergedRows > 0)
            QVERIFY(summary.join(u'\n').contains(QStringLiteral("同じ行の重複 30 行を除きました")));
    }
}

void TestLogger::importClearsTheMarksOfItsRows()
{
    LoggerCurve curve;
    TestRecord r = TestSupport::CurveTest(curve);
    TestSupport::SetReadings(
        r, {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0.5f}});
    r.RecIgnore[3] = 1;
    r.RecIgnore[25] = 1; // a mark left on a row beyond the readings
    const TestRecord before = r;
    DepthSeries s;
    for (int i = 0; i <= 240; ++i) {
        s.seconds.push_back(i * 10.0);
        s.depth.push_back(6.0 - i * 0.01);
    }
    ReadingTimes plain;
    plain.level = ReadingLevel::Interpolated;
    const RecoveryImport import = RecoveryReadings(s, 0, plain, true); // up to 40 minutes
    QCOMPARE(MarksClearedByImport(r, import), (std::vector<int>{3, 25}));
    ApplyRecoveryImport(r, import);
    QCOMPARE(r.RecRowCount, 19);
    QCOMPARE(r.RecTime[19], 40.0f);
    QCOMPARE(r.RecLevel[19], 3.6f);
    QCOMPARE(r.RecLevel[1], 5.97f);
    QCOMPARE(r.StableLevel, 6.0f);
    QCOMPARE(r.RecLevel[0], 6.0f);
    QCOMPARE(r.RecTime[20], 0.0f);
    QCOMPARE(r.RecLevel[20], 0.0f);
    // The marks belonged to the readings replaced: none is left. Nothing else changes.
    for (int i = 0; i < WindowRecoveryRows; ++i)
        QVERIFY(!r.isIgnored(i));
    QCOMPARE(TestFileText(r), TestFileText(TestSupport::WithRecoveryOf(before, r)));
    const QStringList summary = LoggerImportSummary(LoggerData(), PreparedSeries(), import, {3, 25});
    QCOMPARE(summary, QStringList{QStringLiteral("取り込む行の無視の印を外します: 行 4, 26")});
    // Reading 0 is the import's only when it takes the stable level.
    r.RecIgnore[0] = 1;
    QCOMPARE(MarksClearedByImport(r, RecoveryReadings(s, 0, plain, false)), std::vector<int>{});
    QCOMPARE(MarksClearedByImport(r, import), std::vector<int>{0});
}

void TestLogger::conductivityOfTheImportedTest_data()
{
    QTest::addColumn<LoggerCurve>("curve");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("spikes");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("tolerance");
    const LoggerCurve c;
    QTest::newRow("0.5 s, 0.5 mm noise") << c << 0.5 << 0 << 0.0005 << 0.01;
    QTest::newRow("0.5 s, spikes") << c << 0.5 << 40 << 0.0005 << 0.01;
    // The noise of good pressure loggers, at the intervals tests are logged at: within 1.5 %.
    QTest::newRow("1 s, 1 mm noise") << c << 1.0 << 0 << 0.001 << 0.015;
    QTest::newRow("1 s, 2 mm noise") << c << 1.0 << 0 << 0.002 << 0.015;
    QTest::newRow("10 s, 1 mm noise") << c << 10.0 << 0 << 0.001 << 0.015;
    QTest::newRow("10 s, 2 mm noise") << c << 10.0 << 0 << 0.002 << 0.015;
    QTest::newRow("a surge, 10 s, 2 mm noise") << surging() << 10.0 << 0 << 0.002 << 0.015;
    QTest::newRow("a plateau, 10 s, 2 mm noise") << plateaued() << 10.0 << 0 << 0.002 << 0.015;
    QTest::newRow("a pause, 10 s, 2 mm noise") << paused() << 10.0 << 0 << 0.002 << 0.015;
    QTest::newRow("an injection, 1 s, 2 mm noise") << injectedEarly() << 1.0 << 0 << 0.002 << 0.015;
}

void TestLogger::conductivityOfTheImportedTest()
{
    QFETCH(LoggerCurve, curve);
    QFETCH(double, interval);
    QFETCH(int, spikes);
    QFETCH(double, noise);
    QFETCH(double, tolerance);
    const double kExact = TestSupport::ExactConductivity(curve);
    QVERIFY(kExact > 0);
    // The same test through a logger file with noise, spikes anywhere, the stop found by itself and the
    // readings taken with the default options.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const LoggerSamples samples = TestSupport::SampleCurve(curve, interval, noise, spikes, seed);
        LoggerLayout layout;
        if (curve.injection) {
            layout.value = LoggerLayout::Kpa;
            layout.sensorDepth = 12;
        }
        LoggerData data;
        const LoggerReadResult read =
            TestSupport::ReadLoggerBytes(TestSupport::LoggerFileBytes(samples, layout), data);
        QVERIFY2(read.ok, qPrintable(read.error));
        LoggerChoice choice;
        if (curve.injection) choice.sensorDepth = 12;
        const PreparedSeries p = PrepareLoggerSeries(data, choice);
        QVERIFY2(p.ok, qPrintable(p.error));
        const StopResult stop = DetectStop(p.series, curve.injection, curve.initialLevel);
        QVERIFY2(stop.ok, qPrintable(stop.error));
        QVERIFY(std::abs(static_cast<long>(stop.index) - static_cast<long>(samples.stop)) <= 1);
        TestRecord imported = TestSupport::CurveTest(curve);
        ApplyRecoveryImport(imported, RecoveryReadings(p.series, stop.index, ReadingTimes{}, true));
        QCOMPARE(imported.RecRowCount, 25);
        const double kImported = TestSupport::RecoveryConductivity(imported);
        if (std::fabs(kImported / kExact - 1) > tolerance)
            QFAIL(qPrintable(QStringLiteral("seed %1: k %2 against %3 from the exact readings")
                                 .arg(seed)
                                 .arg(kImported)
                                 .arg(kExact)));
    }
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
               "2026/05/10 10:00:01.5,1\r\n")
        << QStringLiteral("5 行目: 時刻が前のデータ (4 行目) より後になっていません: 2026/05/10 10:00:01.5")
        << 5;
    QTest::newRow("one time twice with different values")
        << QByteArray(
               "日時,水位\r\n2026/05/10 10:00:00,1\r\n2026/05/10 10:00:01,1\r\n2026/05/10 10:00:02,1\r\n"
               "2026/05/10 10:00:01,1.2\r\n")
        << QStringLiteral("5 行目: 時刻 2026/05/10 10:00:01 のデータが 3 行目にもあり、値が違います。") << 5;
    QTest::newRow("time standing still, another value")
        << QByteArray("t(s)\tlevel\n0\t1\n1\t1\n1\t1.5\n")
        << QStringLiteral("4 行目: 時刻 1 のデータが 3 行目にもあり、値が違います。") << 4;
    QTest::newRow("a value that is no number")
        << QByteArray(
               "日時,水位\r\n2026/05/10 10:00:00,1\r\n2026/05/10 10:00:01,1\r\n2026/05/10 10:00:02,1\r\n"
               "2026/05/10 10:00:03,ERR\r\n")
        << QStringLiteral("5 行目: 数値を読めません: ERR") << 5;
    QTest::newRow("bytes of no code page")
        << QByteArray("日時,水位\r\n2026/05/10 10:00:00,1\r\n\x81\xff\r\n")
        << QStringLiteral("3 行目: UTF-8 としてもシフトJIS(コードページ932)としても読めない文字があります。")
        << 3;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\x31\x00")
                            << QStringLiteral(
                                   "UTF-16 のファイルは読めません。UTF-8 かシフトJIS で書き出してください。")
                            << 0;
    QTest::newRow("XML that is no .xle")
        << QByteArray("<?xml version=\"1.0\"?>\n<root><a/></root>\n")
        << QStringLiteral("XML ですが Solinst の .xle ファイルではありません (root)。") << 0;
    QTest::newRow("a header line of 2 MB")
        << QByteArray("日時,") + QByteArray(2 << 20, 'x') + QByteArray("\r\n2026/05/10 10:00:00,1\r\n")
        << QStringLiteral("1 行目: 行が長すぎます (1048576 "
                          "バイトを超えています)。水位計のデータのファイルではないようです。")
        << 1;
}

void TestLogger::errors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, line);
    LoggerData data;
    const LoggerReadResult read = TestSupport::ReadLoggerBytes(file, data);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, error);
    QCOMPARE(read.line, line);
    QCOMPARE(data.sampleCount(), size_t(0));
}

void TestLogger::filesThatAreNoLoggerFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("logger.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LoggerData data;
    for (const QString &path : {fifo, dir.path(), QStringLiteral("/dev/zero")}) {
        const LoggerReadResult read = ReadLoggerFile(path, data);
        QVERIFY(!read.ok);
        QVERIFY2(read.error.startsWith(QStringLiteral("水位計のデータのファイルではありません")),
                 qPrintable(read.error));
    }
    // A file without a line end is refused once its line passes the limit (the time and memory of a
    // 100 MB one are in docs/performance.md).
    const QString endless = dir.filePath(QStringLiteral("endless.csv"));
    {
        QFile f(endless);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'a');
        for (int i = 0; i < 8; ++i)
            QVERIFY(f.write(block) == block.size());
    }
    const LoggerReadResult read = ReadLoggerFile(endless, data);
    QVERIFY(!read.ok);
    QCOMPARE(read.line, 1);
    QVERIFY2(read.error.contains(QStringLiteral("長すぎます")), qPrintable(read.error));
}

void TestLogger::stopGivenByTime()
{
    LoggerCurve curve;
    curve.recoveryMinutes = 20;
    const LoggerSamples samples = TestSupport::SampleCurve(curve, 10, 0.001, 0, 3);
    LoggerData data;
    QVERIFY(TestSupport::ReadLoggerBytes(TestSupport::LoggerFileBytes(samples, LoggerLayout{}), data).ok);
    const DepthSeries series = MakeDepthSeries(data, 0, LoggerConversion{});
    // The stop at 2026-05-11 00:42:00, 62 minutes after the first sample, written as the file writes it.
    const auto at = LoggerSecondsOf(data, u"2026-05-11 00:42:04");
    QVERIFY(at);
    QCOMPARE(*at, 62 * 60.0 + 4);
    const StopResult stop = StopAtSeconds(series, *at, false);
    QVERIFY2(stop.ok, qPrintable(stop.error));
    QCOMPARE(data.timeText(series.sample[stop.index]), QStringLiteral("2026/05/11 00:42:00"));
    QCOMPARE(data.lines[series.sample[stop.index]], 6 + 1 + 372);

    // A stop after the last sample, and one with no recovery after it (the pumping phase still falling
    // at the end of a file cut at the stop).
    QCOMPARE(StopAtSeconds(series, series.seconds.back() + 1, false).error,
             QStringLiteral("停止時刻が最後のデータより後です。"));
    DepthSeries pumping;
    for (size_t i = 0; i <= samples.stop; ++i) {
        pumping.seconds.push_back(series.seconds[i]);
        pumping.depth.push_back(series.depth[i]);
    }
    QCOMPARE(DetectStop(pumping, false).error, QStringLiteral("停止後に水位が回復していません。"));
    QCOMPARE(StopAtSeconds(pumping, pumping.seconds.back(), false).error,
             QStringLiteral("停止後に水位が回復していません。"));
    // Read as an injection, the recovering level of a pumping test moves the wrong way.
    const StopResult injection = StopAtSeconds(series, *at, true);
    QVERIFY(injection.error.startsWith(QStringLiteral("水位は注水試験のように")));
    QCOMPARE(injection.fix, LoggerFix::TestKind);
    // A point in the pause of a pumping test: the level comes back after it.
    const LoggerSamples pause = TestSupport::SampleCurve(paused(), 10, 0.001, 0, 3);
    const StopResult inPause = StopAtSeconds(seriesOf(pause), (2 + 21) * 60.0, false);
    QCOMPARE(inPause.error,
             QStringLiteral("停止後の水位が回復しきらずに、また戻っています (ポンプの再開など)。"));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
