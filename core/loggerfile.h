// SPDX-License-Identifier: GPL-3.0-or-later
// The text file of a water-level logger: metadata lines, perhaps a row of column names, then one row
// per sample with its time and one or more values.
//
// The reader finds the delimiter (tab, semicolon or comma), the first data row, the header row above it,
// the time column (date and time, time of day, or elapsed seconds or minutes) and the value columns. The
// text may be UTF-8 with or without a byte order mark, or code page 932. It reads the file in blocks, so
// a week of samples at half a second takes little more memory than the samples themselves.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

enum class LoggerTimeForm {
    DateTime,       // "2026/05/10 10:15:30", "2026-05-10 10:15:30.5", "2026/5/10 10:15" (one or two fields)
    TimeOfDay,      // "10:15:30", a step back past midnight taken as the next day
    ElapsedSeconds, // a number of seconds, the column named as time
    ElapsedMinutes, // a number of minutes, the column named so
};

struct LoggerColumn
{
    QString name;  // its name in the header row; "列 N" when the file has none
    int field = 0; // its field in the row, from 0
};

struct LoggerData
{
    QString encoding; // "UTF-8", "UTF-8 (BOM)" or "CP932"
    QChar delimiter;
    int headerLine = 0;    // line of the column names, from 1; 0 when there is none
    int firstDataLine = 0; // line of the first sample, from 1
    LoggerTimeForm timeForm = LoggerTimeForm::DateTime;
    QString timeName; // the time column's name
    std::vector<LoggerColumn> valueColumns;

    double firstTime = 0; // the first sample's time: seconds from 1970-01-01 for dates, from midnight for
                          // a time of day, as written for elapsed times
    std::vector<double> seconds;            // time of each sample from the first one
    std::vector<int32_t> lines;             // the line of each sample, from 1
    std::vector<std::vector<float>> values; // values[column][sample]; NaN where the field is empty
    QStringList firstLines;                 // the file's first lines as text, for a preview

    // The sample's time as the file writes it (date and time fields joined by one blank).
    QString timeText(size_t sample) const;
    size_t sampleCount() const { return seconds.size(); }

    // Filled by the reader: the time texts one after another.
    QByteArray timeTexts;
    std::vector<uint32_t> timeTextEnds;
};

// A time written as the file's samples are ("2026-05-10 10:15:30", "10:15:30", "90.5"), as seconds from
// the first sample; nullopt when it is not of the file's form. A time of day is taken on the first
// sample's day, or the next when it lies before the first sample.
std::optional<double> LoggerSecondsOf(const LoggerData &data, QStringView text);

struct LoggerReadResult
{
    bool ok = false;
    QString error; // Japanese, naming the line where there is one
    int line = 0;  // the line the error is about, from 1; 0 when it is about the whole file
};

// How many of the file's first lines the reader keeps for a preview.
inline constexpr int LoggerPreviewLines = 40;

// Reads the logger file; on failure the data is left empty but for its first lines.
LoggerReadResult ReadLoggerFile(const QString &path, LoggerData &data);
// The same from an open device (the tests read buffers).
LoggerReadResult ReadLoggerDevice(QIODevice &device, LoggerData &data);
