// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the logger readers that the text tables and the .xle files share: the values of a row
// read (over-range codes counted), and the samples appended in time order with the exact copies of
// earlier rows dropped. Only the readers use it.
#pragma once

#include "core/loggerfile.h"

#include <QStringView>

class LoggerSampleSink
{
public:
    explicit LoggerSampleSink(LoggerData &data) : m_data(data) {}

    // Room for about so many samples.
    void reserve(size_t expected);
    // The value of a field of column c on the line: NaN for an empty field, and for an over-range or
    // error code (counted in the column); nullopt, with the error set, for a field that is no number.
    std::optional<float> value(size_t c, QStringView field, bool decimalComma, int line, QString *error);
    // A sample at time t (seconds, as the file counts them) with its values (one per value column),
    // its line and its time text (two parts joined by a blank when the second is not empty, and a
    // fraction of a second when fraction is not empty). False with the error set for a time that does
    // not follow the samples before and does not repeat one of them exactly.
    bool add(double t, const std::vector<float> &values, int line, QStringView time, QStringView clock,
             QStringView fraction, QString *error);
    // The absolute time of the first sample, moved when the dates' order turns out other than assumed.
    void setFirstTime(double t);
    bool empty() const { return m_data.seconds.empty(); }

private:
    LoggerData &m_data;
    double m_first = 0, m_previous = 0;
    int m_previousLine = 0;
};

// A field's number; a decimal comma is read as the point when decimalComma.
std::optional<double> LoggerNumber(QStringView field, bool decimalComma);
// A field of only dashes or asterisks ("---", "****"): the mark a logger writes for a reading it could
// not take.
bool IsLoggerErrorCode(QStringView field);

// The line error text of the readers: "N 行目: what".
QString LoggerLineError(int line, const QString &what);

// Reads an .xle file (the device at its start); the data's first lines are set already.
LoggerReadResult ReadXleDevice(QIODevice &device, LoggerData &data);
