// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggertime.h"

#include "core/numbers.h"

namespace {

// Up to maxDigits decimal digits at i; false when there is none.
bool readDigits(QStringView s, qsizetype &i, int maxDigits, int &value)
{
    const qsizetype start = i;
    value = 0;
    for (const qsizetype end = AsciiDigitsEnd(s, i, maxDigits); i < end; ++i)
        value = value * 10 + (s[i].unicode() - u'0');
    return i > start;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool validDate(int y, int m, int d)
{
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m >= 1 && m <= 12 && d >= 1 && d <= monthDays[m - 1] && !(m == 2 && d == 29 && !leapYear(y));
}

// A year of two digits is taken in 1970..2069.
int fullYear(int year, int digits)
{
    if (digits > 2) return year;
    return year < 70 ? 2000 + year : 1900 + year;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x3000);
}

void skipBlanks(QStringView s, qsizetype &i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
}

// "AM"/"PM" (also "a.m.", "am") at i.
std::optional<bool> readMeridiem(QStringView s, qsizetype &i)
{
    qsizetype j = i;
    if (j >= s.size()) return std::nullopt;
    const QChar c = s[j].toUpper();
    if (c != u'A' && c != u'P') return std::nullopt;
    ++j;
    if (j < s.size() && s[j] == u'.') ++j;
    if (j >= s.size() || s[j].toUpper() != u'M') return std::nullopt;
    ++j;
    if (j < s.size() && s[j] == u'.') ++j;
    if (j < s.size() && s[j].isLetter()) return std::nullopt;
    i = j;
    return c == u'P';
}

// Whether the rest of the text from i is a time-zone suffix, and past it.
bool SkipZone(QStringView s, qsizetype &i)
{
    qsizetype j = i;
    skipBlanks(s, j);
    if (j >= s.size()) return false;
    if (s[j] == u'(' && s.endsWith(u')')) { // "(JST)"
        i = s.size();
        return true;
    }
    // Letters of a zone's name ("Z", "UTC", "GMT", "JST"), then perhaps an offset.
    const qsizetype letters = j;
    while (j < s.size() && s[j].isLetter() && s[j].unicode() < 0x80)
        ++j;
    if (j - letters > 5) return false;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-' || s[j] == QChar(0x2212))) {
        ++j;
        int hours = 0, minutes = 0;
        const qsizetype h0 = j;
        if (!readDigits(s, j, 4, hours)) return false;
        if (j - h0 == 4) {
            minutes = hours % 100;
            hours /= 100;
        } else if (j < s.size() && s[j] == u':') {
            ++j;
            if (!readDigits(s, j, 2, minutes)) return false;
        }
        if (hours > 14 || minutes > 59) return false;
    } else if (j == letters) {
        return false;
    }
    skipBlanks(s, j);
    if (j != s.size()) return false;
    i = j;
    return true;
}

} // namespace

DateOrder DateOrders::first() const
{
    for (DateOrder o : {DateOrder::YearMonthDay, DateOrder::DayMonthYear, DateOrder::MonthDayYear})
        if (has(o)) return o;
    return DateOrder::YearMonthDay;
}

bool ReadDateFields(QStringView s, qsizetype &i, DateFields &date, bool valid)
{
    qsizetype j = i;
    const qsizetype a0 = j;
    if (!readDigits(s, j, 4, date.a) || j >= s.size()) return false;
    date.digitsA = static_cast<int>(j - a0);
    const QChar sep = s[j];
    if (sep != u'/' && sep != u'-' && sep != u'.') return false;
    ++j;
    const qsizetype b0 = j;
    if (!readDigits(s, j, 2, date.b) || j >= s.size() || s[j] != sep) return false;
    if (j - b0 > 2) return false;
    ++j;
    const qsizetype c0 = j;
    if (!readDigits(s, j, 4, date.c)) return false;
    date.digitsC = static_cast<int>(j - c0);
    // A year has four digits or two; a day or a month one or two.
    if (date.digitsA == 3 || date.digitsC == 3) return false;
    if (date.digitsA == 4 && date.digitsC > 2) return false;
    if (j < s.size() && IsAsciiDigit(s[j])) return false;
    if (valid && OrdersOf(date).empty()) return false;
    i = j;
    return true;
}

std::optional<int64_t> DaysOf(const DateFields &d, DateOrder order)
{
    int y = 0, m = 0, day = 0, yearDigits = 0;
    switch (order) {
    case DateOrder::YearMonthDay:
        if (d.digitsC > 2) return std::nullopt;
        y = d.a, m = d.b, day = d.c, yearDigits = d.digitsA;
        break;
    case DateOrder::DayMonthYear:
        if (d.digitsA > 2) return std::nullopt;
        day = d.a, m = d.b, y = d.c, yearDigits = d.digitsC;
        break;
    case DateOrder::MonthDayYear:
        if (d.digitsA > 2) return std::nullopt;
        m = d.a, day = d.b, y = d.c, yearDigits = d.digitsC;
        break;
    }
    y = fullYear(y, yearDigits);
    if (!validDate(y, m, day)) return std::nullopt;
    return daysFromCivil(y, m, day);
}

DateOrders OrdersOf(const DateFields &date)
{
    DateOrders orders;
    for (DateOrder o : {DateOrder::YearMonthDay, DateOrder::DayMonthYear, DateOrder::MonthDayYear})
        if (!DaysOf(date, o)) orders.remove(o);
    // Four digits first are a year; four digits last are one too.
    if (date.digitsA == 4) orders.bits &= 1u << static_cast<int>(DateOrder::YearMonthDay);
    if (date.digitsC == 4) orders.remove(DateOrder::YearMonthDay);
    return orders;
}

bool ReadClock(QStringView s, qsizetype &i, double &seconds)
{
    qsizetype j = i;
    std::optional<bool> pm;
    if (j < s.size() && s[j] == u'午' && (s.mid(j).startsWith(u"午前") || s.mid(j).startsWith(u"午後"))) {
        pm = s.mid(j).startsWith(u"午後");
        j += 2;
        skipBlanks(s, j);
    }
    int h = 0, mi = 0, se = 0;
    if (!readDigits(s, j, 3, h) || j >= s.size() || s[j] != u':') return false;
    ++j;
    const qsizetype m0 = j;
    if (!readDigits(s, j, 2, mi) || j - m0 != 2 || mi > 59) return false;
    double frac = 0;
    if (j < s.size() && s[j] == u':') {
        ++j;
        const qsizetype s0 = j;
        if (!readDigits(s, j, 2, se) || j - s0 != 2 || se > 60) return false;
        if (j < s.size() && (s[j] == u'.' || s[j] == u',') && j + 1 < s.size() && IsAsciiDigit(s[j + 1])) {
            ++j;
            double scale = 0.1;
            for (const qsizetype end = AsciiDigitsEnd(s, j); j < end; ++j) {
                frac += (s[j].unicode() - u'0') * scale;
                scale /= 10;
            }
        }
    }
    if (!pm) {
        qsizetype k = j;
        skipBlanks(s, k);
        if (const auto meridiem = readMeridiem(s, k)) {
            pm = meridiem;
            j = k;
        }
    }
    if (pm) {
        if (h < 1 || h > 12) return false;
        h = h % 12 + (*pm ? 12 : 0);
    }
    if (j < s.size()) SkipZone(s, j);
    i = j;
    seconds = h * 3600.0 + mi * 60.0 + se + frac;
    return true;
}

bool ReadDateTime(QStringView s, DateFields &date, double &seconds, bool valid)
{
    qsizetype i = 0;
    if (!ReadDateFields(s, i, date, valid) || i >= s.size() || (!isBlank(s[i]) && s[i] != u'T')) return false;
    while (i < s.size() && (isBlank(s[i]) || s[i] == u'T'))
        ++i;
    return ReadClock(s, i, seconds) && i == s.size();
}

bool IsDateText(QStringView s)
{
    qsizetype i = 0;
    DateFields d;
    return ReadDateFields(s, i, d) && i == s.size();
}

bool IsClockText(QStringView s)
{
    qsizetype i = 0;
    double t = 0;
    return ReadClock(s, i, t) && i == s.size();
}
