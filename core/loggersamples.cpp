// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggersamples.h"

#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr size_t MaxSamples = 5000000; // four weeks at half a second
// No level, head or pressure a logger measures comes near this: a value beyond it is a code of the
// logger for "over range" or "no reading" (9.99E+99, the largest single, …).
constexpr double OverRangeMagnitude = 1e30;

void listLine(std::vector<int32_t> &lines, int line)
{
    if (lines.size() < MaxListedLines) lines.push_back(line);
}

bool sameValue(float a, float b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); // -0 and 0 are not the same text
}

} // namespace

bool IsLoggerErrorCode(QStringView f)
{
    if (f.isEmpty()) return false;
    const QChar c0 = f.front();
    if (c0 != u'-' && c0 != u'*') return false;
    return std::all_of(f.begin(), f.end(), [c0](QChar c) { return c == c0; });
}

std::optional<double> LoggerNumber(QStringView f, bool decimalComma)
{
    if (f.isEmpty()) return std::nullopt;
    if (decimalComma && f.contains(u',')) {
        if (f.size() > 40) return std::nullopt;
        std::array<QChar, 40> buf;
        for (qsizetype i = 0; i < f.size(); ++i)
            buf[static_cast<size_t>(i)] = f[i] == u',' ? QChar(u'.') : f[i];
        return ParseNumber(QStringView(buf.data(), f.size()));
    }
    return ParseNumber(f);
}

QString LoggerLineError(int line, const QString &what)
{
    return QStringLiteral("%1 行目: %2").arg(line).arg(what);
}

void LoggerSampleSink::reserve(size_t expected)
{
    expected = std::min(expected, MaxSamples);
    m_data.seconds.reserve(expected);
    m_data.lines.reserve(expected);
    m_data.timeTextEnds.reserve(expected);
    for (auto &v : m_data.values)
        v.reserve(expected);
    m_data.timeTexts.reserve(static_cast<qsizetype>(expected * 20));
}

std::optional<float> LoggerSampleSink::value(size_t c, QStringView field, bool decimalComma, int line,
                                             QString *error)
{
    constexpr float empty = std::numeric_limits<float>::quiet_NaN();
    if (field.isEmpty()) return empty;
    const std::optional<double> number = LoggerNumber(field, decimalComma);
    if (!number && !IsLoggerErrorCode(field)) {
        *error = LoggerLineError(line, QStringLiteral("数値を読めません: %1").arg(field));
        return std::nullopt;
    }
    if (!number || !(std::fabs(*number) < OverRangeMagnitude)) {
        LoggerColumn &column = m_data.valueColumns[c];
        ++column.overRange;
        listLine(column.overRangeLines, line);
        return empty;
    }
    return static_cast<float>(*number);
}

void LoggerSampleSink::setFirstTime(double t)
{
    m_first = t;
    m_data.firstTime = t;
}

bool LoggerSampleSink::add(double t, const std::vector<float> &values, int line, QStringView time,
                           QStringView clock, QStringView fraction, QString *error)
{
    LoggerData &d = m_data;
    if (d.seconds.empty()) {
        setFirstTime(t);
    } else if (!(t - m_first > m_previous)) {
        // The same time as an earlier sample: an exact copy of it is dropped, any other is an error.
        const double at = t - m_first;
        const auto same = std::lower_bound(d.seconds.begin(), d.seconds.end(), at - 1e-6);
        if (same != d.seconds.end() && std::fabs(*same - at) <= 1e-6) {
            const auto j = static_cast<size_t>(same - d.seconds.begin());
            bool equal = true;
            for (size_t c = 0; c < values.size() && equal; ++c)
                equal = sameValue(d.values[c][j], values[c]);
            if (equal) {
                ++d.duplicates;
                listLine(d.duplicateLines, line);
                return true;
            }
            *error =
                LoggerLineError(line, QStringLiteral("時刻 %1 のデータが %2 行目にもあり、値が違います。")
                                          .arg(time)
                                          .arg(d.lines[j]));
            return false;
        }
        *error = LoggerLineError(line, QStringLiteral("時刻が前のデータ (%1 行目) より後になっていません: %2")
                                           .arg(m_previousLine)
                                           .arg(time));
        return false;
    }
    if (d.seconds.size() >= MaxSamples) {
        *error =
            LoggerLineError(line, QStringLiteral("データが多すぎます (%1 行まで読めます)。").arg(MaxSamples));
        return false;
    }
    for (size_t c = 0; c < values.size(); ++c)
        d.values[c].push_back(values[c]);
    m_previous = t - m_first;
    m_previousLine = line;
    d.seconds.push_back(m_previous);
    d.lines.push_back(line);
    // The time parsed, so its text is plain ASCII but for a 午前/午後, which is kept in UTF-8.
    const auto append = [&d](QStringView part) {
        bool ascii = true;
        for (QChar c : part)
            ascii = ascii && c.unicode() < 0x80;
        if (!ascii) {
            d.timeTexts += part.toUtf8();
            return;
        }
        const qsizetype at = d.timeTexts.size();
        d.timeTexts.resize(at + part.size());
        char *to = d.timeTexts.data() + at;
        for (QChar c : part)
            *to++ = static_cast<char>(c.unicode());
    };
    append(time);
    if (!clock.isEmpty()) {
        d.timeTexts += ' ';
        append(clock);
    }
    if (!fraction.isEmpty()) {
        d.timeTexts += '.';
        append(fraction);
    }
    d.timeTextEnds.push_back(static_cast<uint32_t>(d.timeTexts.size()));
    return true;
}
