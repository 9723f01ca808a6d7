// SPDX-License-Identifier: GPL-3.0-or-later
#include "loggerfixture.h"

#include "cp932.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <random>

namespace TestSupport {

double LoggerCurve::drawdown(double t) const
{
    const double tau = t - restMinutes;
    if (tau <= 0) return 0;
    if (tau <= pumpMinutes) return slope * std::log10(1 + tau / storage);
    return slope * std::log10(1 + pumpMinutes / (tau - pumpMinutes + storage));
}

double LoggerCurve::depth(double t) const
{
    return injection ? initialLevel - drawdown(t) : initialLevel + drawdown(t);
}

LoggerSamples SampleCurve(const LoggerCurve &curve, double interval, double noise, int spikes, unsigned seed)
{
    LoggerSamples s;
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    const auto count = static_cast<size_t>(std::floor(curve.endMinutes() * 60 / interval)) + 1;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * interval;
        s.seconds.push_back(t);
        s.depth.push_back(curve.depth(t / 60) + (noise > 0 ? gauss(random) : 0.0));
        if (t <= curve.stopMinutes() * 60) s.stop = i;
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
    const auto number = [decimalComma](double v, int decimals) {
        QString s = QString::number(v, 'f', decimals);
        if (decimalComma) s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    };
    QStringList lines;
    if (l.metadata) {
        lines << QStringLiteral("試験用水位計 HT-100")
              << QStringLiteral("シリアル番号") + d + QStringLiteral("A0123")
              << QStringLiteral("開始時刻") + d + QStringLiteral("2026/05/10 23:40:00")
              << QStringLiteral("記録間隔") + d +
                     number(samples.seconds.size() > 1 ? samples.seconds[1] : 1, 1) + QStringLiteral("秒")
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
    const QString valueName = l.value == LoggerLayout::Kpa    ? QStringLiteral("圧力(kPa)")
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
        }
        const double depth = samples.depth[i];
        QString value;
        switch (l.value) {
        case LoggerLayout::Level:
            value = number(depth + l.casing, 3);
            break;
        case LoggerLayout::Head:
            value = number(l.sensorDepth - depth, 3);
            break;
        case LoggerLayout::Kpa:
            value = number((l.sensorDepth - depth) * 9.80665, 3);
            break;
        }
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
    const QString text = lines.join(eol) + eol;
    switch (l.encoding) {
    case LoggerLayout::Utf8:
        return text.toUtf8();
    case LoggerLayout::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case LoggerLayout::Cp932:
        return Cp932::encode(text).value_or(QByteArray());
    }
    return {};
}

TestRecord WithRecoveryOf(const TestRecord &test, const TestRecord &readings)
{
    TestRecord r = test;
    r.RecRowCount = readings.RecRowCount;
    r.RecTime = readings.RecTime;
    r.RecLevel = readings.RecLevel;
    r.StableLevel = readings.StableLevel;
    return r;
}

} // namespace TestSupport
