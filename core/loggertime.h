// SPDX-License-Identifier: GPL-3.0-or-later
// The dates and times of a logger's samples as the makers' programs write them: year first
// ("2026/05/13", "2026-05-13", "2026.05.13"), day first ("13/05/2026", "13.05.2026"), month first
// ("05/13/26"), two-digit years ("26/05/13"), times of day with seconds and their fractions, "AM"/"PM"
// (or 午前/午後), and a time-zone suffix ("Z", "+09:00", "GMT+09:00", "JST"), which is ignored: all
// samples of a file are taken in one zone.
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

// The order of a date's three numbers.
enum class DateOrder : uint8_t { YearMonthDay, DayMonthYear, MonthDayYear };

// The orders still possible for a file's dates, as a set.
struct DateOrders
{
    uint8_t bits = 0b111;
    bool has(DateOrder o) const { return bits & (1u << static_cast<int>(o)); }
    void remove(DateOrder o) { bits &= static_cast<uint8_t>(~(1u << static_cast<int>(o))); }
    bool certain() const { return bits == 1 || bits == 2 || bits == 4; }
    bool empty() const { return bits == 0; }
    // The first order still possible: year first, then day first, then month first.
    DateOrder first() const;
};

// A date as written: three numbers, how many digits the first and the last had.
struct DateFields
{
    int a = 0, b = 0, c = 0;
    int digitsA = 0, digitsC = 0;
    bool operator==(const DateFields &) const = default;
};

// Reads a date at i ("2026/05/13", "13.05.2026", "05/13/26"): the three numbers with one separator
// ('/', '-' or '.') between them, a date of the calendar in some order (unless valid is false: the
// numbers only). i moves past it.
bool ReadDateFields(QStringView s, qsizetype &i, DateFields &date, bool valid = true);
// The orders in which the date is a date of the calendar.
DateOrders OrdersOf(const DateFields &date);
// Days from 1970-01-01 of the date read in that order; nullopt when it is no date then.
std::optional<int64_t> DaysOf(const DateFields &date, DateOrder order);

// Reads a time of day at i: "10:15", "10:15:30", "10:15:30.5", an "AM"/"PM" after it, 午前/午後 before
// it (hours may run past 24 in an elapsed clock without them), and a time-zone suffix; seconds from
// midnight. i moves past all of it.
bool ReadClock(QStringView s, qsizetype &i, double &seconds);

// A whole text of a date, a blank or a "T", and a time of day (the date's numbers only when valid is
// false).
bool ReadDateTime(QStringView s, DateFields &date, double &seconds, bool valid = true);
// A whole text of only a date, or of only a time of day.
bool IsDateText(QStringView s);
bool IsClockText(QStringView s);
