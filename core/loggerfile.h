// SPDX-License-Identifier: GPL-3.0-or-later
// The file of a water-level logger, as the makers' programs export it: a table of samples (one row per
// sample with its time and values) under metadata lines, or a Solinst ".xle" XML file.
//
// The reader finds the layout itself: the delimiter (tab, semicolon, comma or blanks), the first data
// row, the column names above it (and the units and channel names in the metadata), the time (a date and
// time, a time of day, or elapsed seconds or minutes; milliseconds in a column of their own) and the
// value columns with what each measures. It knows the layouts of Solinst Levelogger (CSV of the
// software version 4 and of the Gold series, ".xle"), In-Situ Win-Situ 5 (CSV), Van Essen Diver (".MON"
// and Diver-Office CSV) and HOBOware (CSV), and plain tables. The text may be UTF-8 with or without a
// byte order mark, or code page 932. It reads in blocks, so a week of samples at half a second takes
// little more memory than the samples themselves; a line longer than MaxLoggerLineBytes ends the reading.
//
// Over-range codes ("9.99E+99", "---") read as empty values and are counted with their lines; exact
// copies of earlier rows (a download merged twice) are dropped; two rows of one time with different
// values are an error naming both lines.
#pragma once

#include "core/loggertime.h"
#include "core/loggerunits.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

enum class LoggerTimeForm {
    DateTime,  // "2026/05/10 10:15:30", "13.05.2026 10:15:30", "05/13/26 10:15:30 AM" (one or two fields)
    TimeOfDay, // "10:15:30", a step back past midnight taken as the next day
    ElapsedSeconds, // a number of seconds, the column named as time
    ElapsedMinutes, // a number of minutes, the column named so
};

// Whose program wrote the file, as far as its layout tells.
enum class LoggerMaker { Table, SolinstCsv, SolinstGold, SolinstXle, WinSitu, DiverMon, DiverCsv, Hobo };
// The maker's layout as the dialog names it: "Solinst Levelogger (CSV)", "表", …
QString LoggerMakerName(LoggerMaker maker);

struct LoggerColumn
{
    QString name;  // its name in the header row or the channel's identification; "列 N" when it has none
    int field = 0; // its field in the row, from 0 (its channel, from 0, in an .xle file)
    LoggerUnit unit = LoggerUnit::Unknown; // the unit the file gives, Unknown when it gives none
    QString unitFrom;                      // where the unit was found: "列名", "ファイルの情報"
    LoggerMeasure measure = LoggerMeasure::Unknown;
    bool absolute = false;               // the file says the pressure includes the atmosphere
    bool gauge = false;                  // the file says it does not (psig)
    int overRange = 0;                   // values skipped as over-range or error codes
    std::vector<int32_t> overRangeLines; // their lines, the first MaxListedLines of them
};

// How many lines a column or the reader keeps of its over-range values and dropped rows.
inline constexpr size_t MaxListedLines = 20;
// The longest line the reader takes.
inline constexpr qint64 MaxLoggerLineBytes = 1 << 20;

struct LoggerData
{
    QString encoding; // "UTF-8", "UTF-8 (BOM)", "CP932" ("XML" for an .xle file)
    QChar delimiter;  // ' ' for blanks
    LoggerMaker maker = LoggerMaker::Table;
    int headerLine = 0;    // line of the column names, from 1; 0 when there is none
    int firstDataLine = 0; // line of the first sample, from 1
    LoggerTimeForm timeForm = LoggerTimeForm::DateTime;
    QString timeName;      // the time column's name
    DateOrders dateOrders; // the orders the dates may be read in; the first is the one taken
    std::vector<LoggerColumn> valueColumns;

    double firstTime = 0; // the first sample's time: seconds from 1970-01-01 for dates, from midnight for
                          // a time of day, as written for elapsed times
    std::vector<double> seconds;            // time of each sample from the first one
    std::vector<int32_t> lines;             // the line of each sample, from 1
    std::vector<std::vector<float>> values; // values[column][sample]; NaN where the field is empty
    QStringList firstLines;                 // the file's first lines as text, for a preview
    int duplicates = 0;                     // rows dropped as exact copies of earlier ones
    std::vector<int32_t> duplicateLines;    // their lines, the first MaxListedLines

    // The sample's time as the file writes it (date and time fields joined by one blank, milliseconds
    // of their own column as a fraction of the second).
    QString timeText(size_t sample) const;
    size_t sampleCount() const { return seconds.size(); }

    // Filled by the reader: the time texts one after another.
    QByteArray timeTexts;
    std::vector<uint32_t> timeTextEnds;
};

// A time written as the file's samples are ("2026-05-10 10:15:30", "10:15:30", "90.5") or in the ISO
// form "YYYY-MM-DD hh:mm:ss", as seconds from the first sample; nullopt when it is not of the file's
// form. A time of day is taken on the first sample's day, or the next when it lies before the first
// sample. A date whose order the file leaves open is read in the order that puts it among the samples.
std::optional<double> LoggerSecondsOf(const LoggerData &data, QStringView text);

struct LoggerReadResult
{
    bool ok = false;
    QString error; // Japanese, naming the line where there is one
    int line = 0;  // the line the error is about, from 1; 0 when it is about the whole file
};

// How many of the file's first lines the reader keeps for a preview.
inline constexpr int LoggerPreviewLines = 40;

// Reads the logger file; on failure the data is left empty but for its first lines. A folder, a device
// or a FIFO is refused before it is opened.
LoggerReadResult ReadLoggerFile(const QString &path, LoggerData &data);
// The same from an open device (the tests read buffers).
LoggerReadResult ReadLoggerDevice(QIODevice &device, LoggerData &data);

// The layout found, as the import dialog and `hytrace-cli import-logger --columns` tell it: the maker,
// the delimiter, the encoding, the header line, the first data line and the number of samples, the time.
QString LoggerLayoutText(const LoggerData &data);
// What a column measures and its unit, in words: "圧力・絶対圧、kPa (列名)".
QString LoggerColumnText(const LoggerColumn &column);
// The first few values of a column as the file gives them.
QString LoggerFirstValues(const LoggerData &data, size_t column, int count = 3);

// The first column whose name or unit says level, head or pressure; else the first whose measure is not
// known and that is no temperature, conductivity, battery, record or time; nullopt when none.
std::optional<size_t> DefaultLoggerColumn(const LoggerData &data);
// The value column named so (case and blanks around it ignored), or numbered so from 1.
std::optional<size_t> LoggerColumnOf(const LoggerData &data, QStringView nameOrNumber);
