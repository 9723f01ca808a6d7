// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/loggerfixture.h"

#include "core/analysis.h"
#include "core/cp932.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <numbers>
#include <random>

namespace TestSupport {

namespace {

// The rise of a logarithmic drawdown that began x minutes ago (0 before).
double rise(double x, double storage)
{
    return x > 0 ? std::log10(1 + x / storage) : 0.0;
}

QString fixed(double v, int decimals, bool decimalComma = false)
{
    QString s = QString::number(v, 'f', decimals);
    if (decimalComma) s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QByteArray encoded(const QString &text, LoggerLayout::Encoding encoding)
{
    switch (encoding) {
    case LoggerLayout::Utf8:
        return text.toUtf8();
    case LoggerLayout::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case LoggerLayout::Cp932:
        return Cp932::encode(text).value_or(QByteArray());
    }
    return {};
}

// Metres of water, or of length, that one of a maker's unit stands for.
double metresPer(const QString &unit)
{
    const QString u = unit.toLower();
    if (u == u"cm" || u == u"cmh2o") return 0.01;
    if (u == u"mm") return 0.001;
    if (u == u"ft" || u == u"feet") return 0.3048;
    if (u == u"kpa") return 1 / 9.80665;
    if (u == u"psi" || u == u"psia") return 6.894757 / 9.80665;
    if (u == u"mbar" || u == u"hpa") return 0.1 / 9.80665;
    return 1.0;
}

const QDateTime MakerStart(QDate(2026, 5, 13), QTime(9, 0, 0));

} // namespace

double LoggerCurve::drawdown(double t) const
{
    const double tau = t - restMinutes;
    if (tau <= 0) return 0;
    double s;
    if (plateau > 0) {
        const double settled = plateau * (1 - std::exp(-pumpMinutes / plateauMinutes));
        s = tau <= pumpMinutes
                ? plateau * (1 - std::exp(-tau / plateauMinutes))
                : settled * rise(pumpMinutes, tau - pumpMinutes + storage) / rise(pumpMinutes, storage);
    } else {
        s = slope * (rise(tau, storage) - rise(tau - pumpMinutes, storage));
        if (pauseMinutes > 0)
            s -= slope * (rise(tau - pauseAt, storage) - rise(tau - pauseAt - pauseMinutes, storage));
    }
    if (surge > 0) s += surge * (tau / surgeMinutes) * std::exp(1 - tau / surgeMinutes);
    return s;
}

double LoggerCurve::depth(double t) const
{
    return injection ? initialLevel - drawdown(t) : initialLevel + drawdown(t);
}

LoggerSamples SampleCurve(const LoggerCurve &curve, double interval, double noise, int spikes, unsigned seed,
                          double firstSeconds)
{
    LoggerSamples s;
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    const auto count =
        static_cast<size_t>(std::floor((curve.endMinutes() * 60 - firstSeconds) / interval)) + 1;
    s.stopSeconds = curve.stopMinutes() * 60;
    for (size_t i = 0; i < count; ++i) {
        const double t = firstSeconds + static_cast<double>(i) * interval;
        s.seconds.push_back(t);
        s.depth.push_back(curve.depth(t / 60) + (noise > 0 ? gauss(random) : 0.0));
        if (t <= s.stopSeconds + 1e-9) s.stop = i;
    }
    std::uniform_int_distribution<size_t> at(0, count - 1);
    for (int k = 0; k < spikes; ++k)
        s.depth[at(random)] += k % 2 == 0 ? 0.5 : -0.5;
    return s;
}

QByteArray LoggerFileBytes(const LoggerSamples &samples, const LoggerLayout &l)
{
    const QString d(QLatin1Char(l.delimiter));
    const bool decimalComma = l.delimiter == ';';
    const auto number = [decimalComma](double v, int decimals) { return fixed(v, decimals, decimalComma); };
    QStringList lines;
    if (l.metadata) {
        lines << QStringLiteral("試験用水位計 HT-100")
              << QStringLiteral("シリアル番号") + d + QStringLiteral("A0123")
              << QStringLiteral("開始時刻") + d + QStringLiteral("2026/05/10 23:40:00")
              << QStringLiteral("記録間隔") + d +
                     number(samples.seconds.size() > 1 ? samples.seconds[1] - samples.seconds[0] : 1, 1) +
                     QStringLiteral("秒")
              << QString();
    }
    const QDateTime start(QDate(2026, 5, 10), QTime(23, 40, 0));
    QStringList header;
    switch (l.time) {
    case LoggerLayout::DateAndClock:
        header << QStringLiteral("日付") << QStringLiteral("時刻");
        break;
    case LoggerLayout::ElapsedSeconds:
        header << QStringLiteral("経過時間(秒)");
        break;
    case LoggerLayout::ElapsedMinutes:
        header << QStringLiteral("Elapsed (min)");
        break;
    default:
        header << QStringLiteral("日時");
    }
    const QString valueName = !l.valueName.isEmpty()          ? l.valueName
                              : l.value == LoggerLayout::Kpa  ? QStringLiteral("圧力(kPa)")
                              : l.value == LoggerLayout::Head ? QStringLiteral("水頭(m)")
                                                              : QStringLiteral("水位(m)");
    const QString temperatureName = QStringLiteral("水温(℃)");
    if (l.secondColumn && l.temperatureFirst)
        header << temperatureName << valueName;
    else if (l.secondColumn)
        header << valueName << temperatureName;
    else
        header << valueName;
    if (l.header) lines << header.join(d);
    for (size_t i = 0; i < samples.seconds.size(); ++i) {
        const double t = samples.seconds[i];
        const QDateTime at = start.addMSecs(static_cast<qint64>(std::llround(t * 1000)));
        const bool whole = std::fmod(t, 1.0) == 0;
        const QString clock = at.toString(whole ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ss.z"));
        QString time;
        switch (l.time) {
        case LoggerLayout::DateSlash:
            time = at.toString(QStringLiteral("yyyy/MM/dd ")) + clock;
            break;
        case LoggerLayout::DateDash:
            time = at.toString(QStringLiteral("yyyy-MM-dd ")) + clock;
            break;
        case LoggerLayout::DateShort:
            time = at.toString(QStringLiteral("yyyy/M/d ")) + clock;
            break;
        case LoggerLayout::DateAndClock:
            time = at.toString(QStringLiteral("yyyy/MM/dd")) + d + clock;
            break;
        case LoggerLayout::Clock:
            time = clock;
            break;
        case LoggerLayout::ElapsedSeconds:
            time = number(t, 1);
            break;
        case LoggerLayout::ElapsedMinutes:
            time = number(t / 60, 5);
            break;
        case LoggerLayout::DayFirstSlash:
            time = at.toString(QStringLiteral("dd/MM/yyyy ")) + clock;
            break;
        case LoggerLayout::DayFirstDot:
            time = at.toString(QStringLiteral("dd.MM.yyyy ")) + clock;
            break;
        case LoggerLayout::MonthFirstAmPm:
            time = at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
            break;
        case LoggerLayout::TwoDigitYear:
            time = at.toString(QStringLiteral("yy/MM/dd ")) + clock;
            break;
        case LoggerLayout::IsoZone:
            time = at.toString(QStringLiteral("yyyy-MM-ddT")) + clock + QStringLiteral("+09:00");
            break;
        }
        const double depth = samples.depth[i];
        double v = 0;
        switch (l.value) {
        case LoggerLayout::Level:
            v = depth + l.casing;
            break;
        case LoggerLayout::Head:
            v = l.sensorDepth - depth;
            break;
        case LoggerLayout::Kpa:
            v = (l.sensorDepth - depth) * 9.80665;
            break;
        }
        const QString value = number(v * l.valueScale, l.valueScale >= 10 ? 1 : 3);
        const QString temperature = number(14.2 + 0.001 * static_cast<double>(i % 7), 3);
        QString line = time + d;
        if (l.secondColumn && l.temperatureFirst)
            line += temperature + d + value;
        else if (l.secondColumn)
            line += value + d + temperature;
        else
            line += value;
        lines << line;
    }
    const QString eol = l.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return encoded(lines.join(eol) + eol, l.encoding);
}

double AtmosphereKpa(double seconds)
{
    return 101.3 + 0.4 * std::sin(2 * std::numbers::pi * seconds / (12 * 3600.0));
}

namespace {

// One sample of a maker's file: its time, the water channel in the maker's unit, the temperature
// (empty on a sparse row), and whether the value is over range.
struct MakerRow
{
    QDateTime at;
    double seconds = 0;
    double value = 0;
    QString temperature;
    bool overRange = false;
};

std::vector<MakerRow> makerRows(const LoggerSamples &samples, const MakerLayout &l)
{
    std::vector<MakerRow> rows;
    size_t next = 0;
    for (size_t i = 0; i < samples.seconds.size(); ++i) {
        const double t = samples.seconds[i];
        if (t >= l.gapFrom && t <= l.gapTo) continue;
        MakerRow r;
        r.seconds = t;
        r.at = MakerStart.addMSecs(static_cast<qint64>(std::llround(t * 1000)));
        double head = l.sensorDepth - samples.depth[i];
        if (l.absolute) head += AtmosphereKpa(t) / 9.80665;
        r.value = head / metresPer(l.unit);
        if (!l.sparseTemperature || i % 10 == 0)
            r.temperature = fixed(12.3 + 0.001 * static_cast<double>(i % 13), 3);
        r.overRange = next < l.overRange.size() && l.overRange[next] == i;
        if (r.overRange) ++next;
        rows.push_back(r);
    }
    for (int k = 0; k < l.mergedRows && k < static_cast<int>(rows.size()); ++k)
        rows.push_back(rows[static_cast<size_t>(k)]);
    return rows;
}

QString crlfJoined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

int decimalsFor(const QString &unit)
{
    const QString u = unit.toLower();
    if (u == u"cm" || u == u"cmh2o") return 2;
    if (u == u"mm") return 1;
    return 4;
}

QByteArray solinstCsv(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    const QString d = l.semicolon ? QStringLiteral(";") : QStringLiteral(",");
    const bool comma = l.semicolon;
    QStringList lines{QStringLiteral("Serial_number:"),
                      QStringLiteral("2048469"),
                      QStringLiteral("Project ID:"),
                      QStringLiteral("BH1"),
                      QStringLiteral("Location:"),
                      QStringLiteral("Site A"),
                      QStringLiteral("LEVEL"),
                      QStringLiteral("UNIT: ") + l.unit,
                      QStringLiteral("Offset: ") + fixed(0, 6, comma) + QLatin1Char(' ') + l.unit,
                      QStringLiteral("TEMPERATURE"),
                      QStringLiteral("UNIT: °C"),
                      QStringLiteral("Date") + d + QStringLiteral("Time") + d + QStringLiteral("ms") + d +
                          QStringLiteral("LEVEL") + d + QStringLiteral("TEMPERATURE")};
    for (const MakerRow &r : rows) {
        const int ms = r.at.time().msec();
        lines << r.at.toString(QStringLiteral("yyyy/MM/dd")) + d + r.at.toString(QStringLiteral("HH:mm:ss")) +
                     d + QString::number(ms) + d +
                     (r.overRange ? QStringLiteral("9.99E+99") : fixed(r.value, decimalsFor(l.unit), comma)) +
                     d +
                     QString(r.temperature)
                         .replace(QLatin1Char('.'), comma ? QLatin1Char(',') : QLatin1Char('.'));
    }
    return crlfJoined(lines).toUtf8();
}

QByteArray solinstGold(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    QStringList lines{QStringLiteral("Serial Number"),
                      QStringLiteral("\t1057411"),
                      QStringLiteral("Project ID"),
                      QStringLiteral("\tBH1"),
                      QStringLiteral("Location"),
                      QStringLiteral("\tSite A"),
                      QStringLiteral("Channel 1"),
                      QStringLiteral("\tIdentification"),
                      QStringLiteral("\t\tLEVEL"),
                      QStringLiteral("\tOffset"),
                      QStringLiteral("\t\t0.00      ") + l.unit,
                      QStringLiteral("\tRange"),
                      QStringLiteral("\t\t1000.00   ") + l.unit,
                      QStringLiteral("\tAltitude"),
                      QStringLiteral("\t\t120       m"),
                      QStringLiteral(",Date,Time,100 ms,LEVEL")};
    int n = 0;
    for (const MakerRow &r : rows)
        lines << QString::number(++n) + QLatin1Char(',') +
                     r.at.toString(QStringLiteral("yyyy-MM-dd,HH:mm:ss,")) +
                     QString::number(r.at.time().msec() / 100) + QLatin1Char(',') +
                     (r.overRange ? QStringLiteral("---") : fixed(r.value, decimalsFor(l.unit)));
    return crlfJoined(lines).toUtf8();
}

QByteArray solinstXle(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<Body_xle>"),
        QStringLiteral("<File_info>"),
        QStringLiteral("<Created_by>Test fixture</Created_by>"),
        QStringLiteral("</File_info>"),
        QStringLiteral("<Instrument_info>"),
        QStringLiteral("<Instrument_type>L5_LT</Instrument_type>"),
        QStringLiteral("<Serial_number>2170536</Serial_number>"),
        QStringLiteral("<Channel>2</Channel>"),
        QStringLiteral("</Instrument_info>"),
        QStringLiteral("<Ch1_data_header>"),
        QStringLiteral("<Identification>LEVEL</Identification>"),
        QStringLiteral("<Unit>%1</Unit>").arg(l.unit),
        QStringLiteral("<Parameters><Offset Val=\"0.000000\" Unit=\"%1\" /></Parameters>").arg(l.unit),
        QStringLiteral("</Ch1_data_header>"),
        QStringLiteral("<Ch2_data_header>"),
        QStringLiteral("<Identification>TEMPERATURE</Identification>"),
        QStringLiteral("<Unit>°C</Unit>"),
        QStringLiteral("<Parameters />"),
        QStringLiteral("</Ch2_data_header>"),
        QStringLiteral("<Data>")};
    int n = 0;
    for (const MakerRow &r : rows) {
        lines << QStringLiteral("<Log id=\"%1\">").arg(++n)
              << QStringLiteral("<Date>%1</Date>").arg(r.at.toString(QStringLiteral("yyyy/MM/dd")))
              << QStringLiteral("<Time>%1</Time>").arg(r.at.toString(QStringLiteral("HH:mm:ss")))
              << QStringLiteral("<ms>%1</ms>").arg(r.at.time().msec())
              << QStringLiteral("<ch1>%1</ch1>")
                     .arg(r.overRange ? QStringLiteral("9.99E+99") : fixed(r.value, decimalsFor(l.unit)))
              << QStringLiteral("<ch2>%1</ch2>").arg(r.temperature) << QStringLiteral("</Log>");
    }
    lines << QStringLiteral("</Data>") << QStringLiteral("</Body_xle>");
    return crlfJoined(lines).toUtf8();
}

QString padded(const QString &field, int width)
{
    return field.leftJustified(width, QLatin1Char(' '));
}

QByteArray winSitu(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    const QString sensor =
        l.absolute ? QStringLiteral("Pressure/Temp 30 PSIA") : QStringLiteral("Pressure/Temp 30 PSIG");
    QStringList lines{
        QStringLiteral("In-Situ Inc.                  ,Win-Situ 5 ;"),
        QStringLiteral("Report Date:                  ,13.05.2026 12:40:00 ;"),
        QStringLiteral("Report User Name:             ,engineer ;"),
        QStringLiteral("Report Computer Name:         ,FIELD-PC ;"),
        QStringLiteral("Application:                  ,Win-Situ 5.6.21.0 ;"),
        QString(),
        QStringLiteral("Log Properties                ;"),
        QStringLiteral("Device Model:                 ,Level TROLL 500 ;"),
        QStringLiteral("Device SN:                    ,123456 ;"),
        QStringLiteral("Log Name:                     ,BH1 pumping ;"),
        QStringLiteral("Log Type:                     ,Linear ;"),
        QStringLiteral("Log Interval:                 ,00:00:10 ;"),
        QString(),
        QStringLiteral("Log Notes:                    ;"),
        QStringLiteral("Date and Time                 ,Note ;"),
        QStringLiteral("13.05.2026 08:59:50           ,Manual Start Command ;"),
        QStringLiteral("13.05.2026 12:30:00           ,Manual Stop Command ;"),
        QString(),
        QStringLiteral("Log Data:                     ;"),
        QStringLiteral("Record Count:                 ,%1 ;").arg(rows.size()),
        padded(QStringLiteral("Sensor"), 30) + QStringLiteral(",                        ,") +
            padded(sensor, 24) + QLatin1Char(',') + padded(sensor, 24) + QLatin1Char(',') + sensor +
            QStringLiteral(" ;"),
        padded(QStringLiteral("Serial Number"), 30) +
            QStringLiteral(
                ",                        ,123456                  ,123456                  ,123456 ;"),
        padded(QStringLiteral("Date and Time"), 30) + QStringLiteral(",Elapsed Time / Seconds  ,") +
            padded(QStringLiteral("Pressure (%1)").arg(l.unit.toUpper()), 24) +
            QStringLiteral(",Temperature (C)         ,Depth (m) ;")};
    for (const MakerRow &r : rows) {
        const double head =
            r.value * metresPer(l.unit) - (l.absolute ? AtmosphereKpa(r.seconds) / 9.80665 : 0.0);
        lines << padded(r.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), 30) + QLatin1Char(',') +
                     padded(fixed(r.seconds, 3).rightJustified(12), 24) + QLatin1Char(',') +
                     padded((r.overRange ? QStringLiteral("-----") : fixed(r.value, 4)).rightJustified(12),
                            24) +
                     QLatin1Char(',') + padded(r.temperature.rightJustified(10), 24) + QLatin1Char(',') +
                     (r.overRange ? QStringLiteral("-----") : fixed(head, 4)).rightJustified(10) +
                     QStringLiteral(" ;");
    }
    return crlfJoined(lines).toUtf8();
}

QByteArray diverMon(const std::vector<MakerRow> &rows, const MakerLayout &l, const QString &water)
{
    QStringList lines{
        QStringLiteral("Data file for DataLogger."),
        QStringLiteral("=============================================================================="),
        QStringLiteral("COMPANY      : "),
        QStringLiteral("DATE         : 13/05/2026"),
        QStringLiteral("TIME         : 12:40:00"),
        QStringLiteral("FILENAME     : C:\\Diver\\BH1.MON"),
        QStringLiteral("CREATED BY   : Diver-Office"),
        QStringLiteral("=============================    BEGINNING OF DATA     =========================="),
        QStringLiteral("[Logger settings]"),
        QStringLiteral("  Instrument type    =Micro-Diver"),
        QStringLiteral("  Status             =Stopped"),
        QStringLiteral("  Serial number      =..00-AB123  12."),
        QStringLiteral("  Number of channels =2"),
        QStringLiteral("[Channel 1]"),
        QStringLiteral("  Identification     =%1").arg(water),
        QStringLiteral("  Reference level    =     950.000 %1").arg(l.unit),
        QStringLiteral("  Range              =    1000.000 %1").arg(l.unit),
        QStringLiteral("[Channel 2]"),
        QStringLiteral("  Identification     =TEMPERATURE"),
        QStringLiteral("  Reference level    =     -20.000 °C"),
        QStringLiteral("  Range              =     120.000 °C"),
        QStringLiteral("[Series settings]"),
        QStringLiteral("  Serial number      =..00-AB123  12."),
        QStringLiteral("  Location           =BH1"),
        QStringLiteral("  Sample period      =S10"),
        QStringLiteral("[Channel 1 from data header]"),
        QStringLiteral("  Identification     =%1").arg(water),
        QStringLiteral("  Reference level    =     950.000 %1").arg(l.unit),
        QStringLiteral("  Range              =    1000.000 %1").arg(l.unit),
        QStringLiteral("[Channel 2 from data header]"),
        QStringLiteral("  Identification     =TEMPERATURE"),
        QStringLiteral("  Reference level    =     -20.000 °C"),
        QStringLiteral("  Range              =     120.000 °C"),
        QStringLiteral("[Data]"),
        QString::number(rows.size()).rightJustified(12)};
    for (const MakerRow &r : rows)
        lines << r.at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.z")).leftJustified(23) +
                     (r.overRange ? QStringLiteral("9.99E+99") : fixed(r.value, 3)).rightJustified(12) +
                     (r.temperature.isEmpty() ? QStringLiteral("12.300") : r.temperature).rightJustified(12);
    lines << QStringLiteral("END OF DATA FILE OF DATALOGGER FOR WINDOWS");
    return crlfJoined(lines).toUtf8();
}

QByteArray diverCsv(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    const QString d = l.semicolon ? QStringLiteral(";") : QStringLiteral(",");
    const QString water = l.absolute ? QStringLiteral("Pressure[%1]").arg(l.unit)
                                     : QStringLiteral("Water head[%1]").arg(l.unit);
    QStringList lines{QStringLiteral("Serial_number:"),
                      QStringLiteral("..00-AB123  12."),
                      QStringLiteral("Project ID:"),
                      QStringLiteral("BH1"),
                      QStringLiteral("Location:"),
                      QStringLiteral("BH1"),
                      QStringLiteral("Date/time") + d + water + d + QStringLiteral("Temperature[°C]")};
    for (const MakerRow &r : rows)
        lines << r.at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + d +
                     (r.overRange ? QStringLiteral("9.99E+99") : fixed(r.value, 2, l.semicolon)) + d +
                     QString(r.temperature)
                         .replace(QLatin1Char('.'), l.semicolon ? QLatin1Char(',') : QLatin1Char('.'));
    lines << QStringLiteral("END OF DATA FILE OF DATALOGGER FOR WINDOWS");
    return crlfJoined(lines).toUtf8();
}

QByteArray hobo(const std::vector<MakerRow> &rows, const MakerLayout &l)
{
    const QString sn = QStringLiteral("10123456");
    const QString pressure = l.absolute ? QStringLiteral("Abs Pres") : QStringLiteral("Diff Pres");
    QStringList lines{QStringLiteral("\"Plot Title: %1\"").arg(sn),
                      QStringLiteral("\"#\",\"Date Time, GMT+09:00\",\"%1, %2 (LGR S/N: %3, SEN S/N: "
                                     "%3)\",\"Temp, °C (LGR S/N: %3, SEN S/N: %3)\","
                                     "\"Coupler Detached (LGR S/N: %3)\",\"Coupler Attached (LGR S/N: "
                                     "%3)\",\"Host Connected (LGR S/N: %3)\","
                                     "\"End Of File (LGR S/N: %3)\"")
                          .arg(pressure, l.unit, sn)};
    int n = 0;
    const int written = static_cast<int>(rows.size()) - l.mergedRows;
    for (const MakerRow &r : rows) {
        if (n == written) n = 0; // the download appended again counts from 1
        const QString at = l.yearFirst ? r.at.toString(QStringLiteral("yy/MM/dd HH:mm:ss"))
                                       : r.at.toString(QStringLiteral("MM/dd/yy hh:mm:ss AP"));
        QString events = n == 0 ? QStringLiteral("Logged,,,") : QStringLiteral(",,,");
        lines << QString::number(++n) + QLatin1Char(',') + at + QLatin1Char(',') +
                     (r.overRange ? QString() : fixed(r.value, 3)) + QLatin1Char(',') + r.temperature +
                     QLatin1Char(',') + events;
    }
    // The last row holds only the events of the end of the download.
    QDateTime end = MakerStart;
    for (const MakerRow &r : rows)
        end = std::max(end, r.at.addSecs(1));
    lines << QString::number(static_cast<int>(rows.size()) + 1) + QLatin1Char(',') +
                 (l.yearFirst ? end.toString(QStringLiteral("yy/MM/dd HH:mm:ss"))
                              : end.toString(QStringLiteral("MM/dd/yy hh:mm:ss AP"))) +
                 QStringLiteral(",,,,,Logged,Logged");
    return crlfJoined(lines).toUtf8();
}

} // namespace

QByteArray MakerFileBytes(const LoggerSamples &samples, const MakerLayout &l)
{
    const std::vector<MakerRow> rows = makerRows(samples, l);
    switch (l.maker) {
    case LoggerMaker::Table:
    case LoggerMaker::SolinstCsv:
        return solinstCsv(rows, l);
    case LoggerMaker::SolinstGold:
        return solinstGold(rows, l);
    case LoggerMaker::SolinstXle:
        return solinstXle(rows, l);
    case LoggerMaker::WinSitu:
        return winSitu(rows, l);
    case LoggerMaker::DiverMon:
        return diverMon(rows, l, l.absolute ? QStringLiteral("PRESSURE") : QStringLiteral("WATER HEAD"));
    case LoggerMaker::DiverCsv:
        return diverCsv(rows, l);
    case LoggerMaker::Hobo:
        return hobo(rows, l);
    }
    return {};
}

QByteArray BarometerFileBytes(double firstSeconds, double lastSeconds, LoggerMaker maker)
{
    LoggerSamples air;
    for (double t = firstSeconds - 3600; t <= lastSeconds + 3600; t += 900) {
        air.seconds.push_back(t);
        air.depth.push_back(0);
    }
    MakerLayout l;
    l.maker = maker;
    l.sensorDepth = 0; // the barometer measures the atmosphere alone
    l.absolute = true;
    l.unit = maker == LoggerMaker::DiverMon ? QStringLiteral("cm") : QStringLiteral("kPa");
    // The times before the water logger's first sample count back from it.
    std::vector<MakerRow> rows = makerRows(air, l);
    switch (maker) {
    case LoggerMaker::DiverMon:
        return diverMon(rows, l, QStringLiteral("PRESSURE"));
    case LoggerMaker::Hobo:
        return hobo(rows, l);
    default:
        return solinstCsv(rows, l);
    }
}

LoggerReadResult ReadLoggerBytes(const QByteArray &bytes, LoggerData &data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadLoggerDevice(buffer, data);
}

TestRecord CurveTest(const LoggerCurve &curve)
{
    TestRecord r = HeadedTest(0, {.depthTop = 10,
                                  .depthBottom = 12,
                                  .initialLevel = static_cast<float>(curve.initialLevel),
                                  .stableLevel = static_cast<float>(curve.depth(curve.stopMinutes()))});
    r.TestKind = curve.injection ? 1 : 0;
    SetRateRows(r, {{static_cast<float>(curve.pumpMinutes), 600}});
    return r;
}

double RecoveryConductivity(TestRecord test)
{
    AnalysisResult a;
    DeriveFromRecord(test, a);
    return FitRecovery(test, a) ? a.Conductivity : 0;
}

double ExactConductivity(const LoggerCurve &curve)
{
    TestRecord exact = CurveTest(curve);
    for (int row = 1; row <= 25; ++row) {
        const auto r = static_cast<size_t>(row);
        exact.RecTime[r] = PresetRecoveryTimes[r];
        exact.RecLevel[r] = static_cast<float>(curve.depth(curve.stopMinutes() + PresetRecoveryTimes[r]));
    }
    exact.RecRowCount = 25;
    return RecoveryConductivity(exact);
}

TestRecord WithRecoveryOf(const TestRecord &test, const TestRecord &readings)
{
    TestRecord r = test;
    r.RecRowCount = readings.RecRowCount;
    r.RecTime = readings.RecTime;
    r.RecLevel = readings.RecLevel;
    r.StableLevel = readings.StableLevel;
    r.RecIgnore = readings.RecIgnore;
    return r;
}

} // namespace TestSupport
