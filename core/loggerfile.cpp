// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggerfile.h"

#include "core/cp932.h"
#include "core/fields.h"
#include "core/filenames.h"
#include "core/loggersamples.h"
#include "core/numbers.h"
#include "core/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qint64 BlockBytes = 1 << 20;
constexpr int LayoutLines = 2000; // the metadata, the header and the first rows lie within these
constexpr int LayoutRows = 3;     // rows alike in a row that make the data begin
constexpr int KindRows = 200;     // rows whose fields decide what each column holds
constexpr double HalfDay = 12 * 3600.0;
const QChar Blanks(u' '); // the delimiter of tables whose fields are apart by blanks

// U+3000 is the full-width space of Japanese text. Line ends are not blanks here; the callers cut
// them off before.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QStringView trimmed(QStringView f)
{
    while (!f.isEmpty() && isBlank(f.front()))
        f = f.mid(1);
    while (!f.isEmpty() && isBlank(f.back()))
        f.chop(1);
    return f;
}

// The fields of a line, trimmed; empty fields at the end dropped. A line with a double quote goes
// through the program's field reader (quoted fields may hold the delimiter); its texts are kept in
// quoted. Blanks as the delimiter: every run of them parts two fields.
void splitFields(QStringView line, QChar delimiter, std::vector<QStringView> &fields,
                 std::vector<QString> &quoted)
{
    fields.clear();
    if (delimiter == Blanks) {
        qsizetype i = 0;
        for (;;) {
            while (i < line.size() && isBlank(line[i]))
                ++i;
            if (i >= line.size()) break;
            const qsizetype start = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            fields.push_back(line.mid(start, i - start));
        }
        return;
    }
    if (line.contains(u'"')) {
        quoted.clear();
        FieldReader reader(line.toString(), delimiter);
        while (auto item = reader.nextText())
            quoted.push_back(std::move(*item));
        for (const QString &q : quoted)
            fields.push_back(trimmed(q));
    } else {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = line.indexOf(delimiter, from);
            fields.push_back(trimmed(line.mid(from, at < 0 ? line.size() - from : at - from)));
            if (at < 0) break;
            from = at + 1;
        }
    }
    while (!fields.empty() && fields.back().isEmpty())
        fields.pop_back();
}

// A line without the ";" that some programs put at the end of every row of a comma or tab table.
QStringView withoutEndSemicolon(QStringView line, QChar delimiter)
{
    if (delimiter == u';') return line;
    QStringView l = trimmed(line);
    if (l.endsWith(u';')) {
        l.chop(1);
        return l;
    }
    return line;
}

// Text rules a row out as a sample, while Empty stands for a missing value. A Date serves as the
// time only with a Clock in the next field.
enum class FieldKind { Empty, Number, Date, Clock, DateTime, Text };

FieldKind kindOf(QStringView f, bool decimalComma)
{
    if (f.isEmpty() || IsLoggerErrorCode(f)) return FieldKind::Empty;
    if (IsAsciiDigit(f.front())) {
        DateFields d;
        double secs = 0;
        if (IsDateText(f)) return FieldKind::Date;
        if (ReadDateTime(f, d, secs)) return FieldKind::DateTime;
        if (IsClockText(f)) return FieldKind::Clock;
    } else if (f.startsWith(u"午前") || f.startsWith(u"午後")) {
        if (IsClockText(f)) return FieldKind::Clock;
    }
    return LoggerNumber(f, decimalComma) ? FieldKind::Number : FieldKind::Text;
}

bool timeBearing(FieldKind k)
{
    return k == FieldKind::Date || k == FieldKind::Clock || k == FieldKind::DateTime;
}

// A row that can be a sample: two fields or more; a time (a date, a time of day) with numbers beside
// it, text fields fewer than the numbers (an event's word in a column of its own); or numbers only.
bool sampleLike(const std::vector<QStringView> &fields, bool decimalComma)
{
    int numbers = 0, texts = 0, times = 0, filled = 0;
    for (QStringView f : fields) {
        const FieldKind k = kindOf(f, decimalComma);
        numbers += k == FieldKind::Number;
        texts += k == FieldKind::Text;
        times += timeBearing(k);
        filled += k != FieldKind::Empty;
    }
    if (filled < 2 || numbers == 0) return false;
    if (times == 0) return texts == 0 && numbers >= 2;
    return texts < numbers;
}

// The position of the first field that holds a time, the signature rows of one table share.
int firstTimeField(const std::vector<QStringView> &fields, bool decimalComma)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (timeBearing(kindOf(fields[i], decimalComma))) return static_cast<int>(i);
    return -1;
}

struct Rows
{
    QChar delimiter;
    bool decimalComma = false;
    int start = -1; // index into the layout lines
    int numbers = 0;
};

// The delimiter and the first of LayoutRows sample-like rows that hold their time in the same field;
// the rows with the most numbers win, then the earliest, then tab before semicolon before comma before
// blanks.
std::optional<Rows> findRows(const QStringList &lines)
{
    std::optional<Rows> best;
    std::vector<QStringView> fields;
    std::vector<QString> quoted;
    for (QChar d : {QChar(u'\t'), QChar(u';'), QChar(u','), Blanks}) {
        const bool decimalComma = d != u',';
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i) {
            splitFields(withoutEndSemicolon(lines[i], d), d, fields, quoted);
            if (!sampleLike(fields, decimalComma)) continue;
            const int timeAt = firstTimeField(fields, decimalComma);
            int numbers = 0;
            for (QStringView f : fields)
                numbers += kindOf(f, decimalComma) == FieldKind::Number;
            int alike = 1, following = 0;
            for (int j = i + 1; j < n && alike < LayoutRows; ++j) {
                if (trimmed(lines[j]).isEmpty()) continue;
                ++following;
                splitFields(withoutEndSemicolon(lines[j], d), d, fields, quoted);
                if (!sampleLike(fields, decimalComma) || firstTimeField(fields, decimalComma) != timeAt)
                    break;
                ++alike;
            }
            if (alike < std::min(LayoutRows, following + 1)) continue;
            const Rows r{d, decimalComma, i, numbers};
            if (!best || r.numbers > best->numbers || (r.numbers == best->numbers && r.start < best->start))
                best = r;
            break;
        }
    }
    return best;
}

bool anyTime(const QStringList &lines)
{
    std::vector<QStringView> fields;
    std::vector<QString> quoted;
    for (const QString &line : lines)
        for (QChar d : {QChar(u'\t'), QChar(u';'), QChar(u','), Blanks}) {
            splitFields(line, d, fields, quoted);
            for (QStringView f : fields) {
                const FieldKind k = kindOf(f, d != u',');
                if (k == FieldKind::DateTime || k == FieldKind::Clock) return true;
            }
        }
    return false;
}

struct TimeSpec
{
    LoggerTimeForm form = LoggerTimeForm::DateTime;
    int field = -1;
    int clockField = -1;     // the time of day in a field of its own after the date, else -1
    int subSecondField = -1; // milliseconds in a field of their own, else -1
    double subSecondFactor = 0.001;
};

// Whether a column name says time, and in which unit an elapsed number is.
std::optional<LoggerTimeForm> elapsedForm(const QString &name)
{
    const QString n = name.toLower();
    // A bare "t" counts only alone or before a bracket or a blank, so that a name such as "Temp"
    // is not taken for a time.
    const bool time = n == u"t" || n.startsWith(u"t(") || n.startsWith(u"t[") || n.startsWith(u"t ") ||
                      n.contains(u"time") || n.contains(u"elapsed") || n.contains(u"sec") ||
                      n.contains(u"min") || n.contains(u"経過") || n.contains(u"時間") ||
                      n.contains(u"時刻") || n.contains(u"秒") || n.contains(u"分");
    if (!time) return std::nullopt;
    // Seconds are looked for before minutes, and a time name without a unit, such as "Elapsed",
    // counts as seconds.
    if (n.contains(u"sec") || n.contains(u"秒") || n.contains(u"(s)") || n.contains(u"[s]"))
        return LoggerTimeForm::ElapsedSeconds;
    if (n.contains(u"min") || n.contains(u"分")) return LoggerTimeForm::ElapsedMinutes;
    return LoggerTimeForm::ElapsedSeconds;
}

// The file's metadata: whose layout it is, the channels it names with their units.
struct Metadata
{
    LoggerMaker maker = LoggerMaker::Table;
    QStringList channels; // the identifications of "[Channel n]" sections, in order
    std::vector<std::pair<QString, UnitOfText>> units; // a channel's name and the unit the notes give it
};

// "Identification = LEVEL", "Identification=PRESSURE", "UNIT: cm", "Unit=cm": the value after the key.
std::optional<QString> keyValue(QStringView line, QStringView key)
{
    const QStringView t = trimmed(line);
    if (!t.startsWith(key, Qt::CaseInsensitive)) return std::nullopt;
    QStringView rest = trimmed(t.mid(key.size()));
    if (rest.startsWith(u'=') || rest.startsWith(u':'))
        rest = trimmed(rest.mid(1));
    else if (!rest.isEmpty() && t.size() > key.size() && !isBlank(t[key.size()]))
        return std::nullopt;
    return rest.toString();
}

// The unit at the end of a metadata value ("0.00      cm", "Range =  1000.000 cm").
std::optional<UnitOfText> trailingUnit(QStringView line)
{
    const QStringView t = trimmed(line);
    const qsizetype blank = t.lastIndexOf(u' ');
    if (blank < 0) return std::nullopt;
    const QStringView before = trimmed(t.left(blank));
    if (before.isEmpty() || !(IsAsciiDigit(before.back()) || before.back() == u'.')) return std::nullopt;
    return ParseUnit(t.mid(blank + 1));
}

Metadata readMetadata(const QStringList &lines, int end, const QStringList &names)
{
    Metadata m;
    const auto isName = [&names](QStringView t) {
        for (const QString &n : names)
            if (!n.isEmpty() && t.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    int channelNumber = -1;
    for (int i = 0; i < end; ++i) {
        const QStringView t = trimmed(lines[i]);
        if (t.isEmpty()) continue;
        if (i == 0 && (t.contains(u"Plot Title") || t.startsWith(u"\"Plot Title")))
            m.maker = LoggerMaker::Hobo;
        if (t.startsWith(u"Log Data", Qt::CaseInsensitive) || t.contains(u"Win-Situ", Qt::CaseInsensitive))
            m.maker = LoggerMaker::WinSitu;
        if (t == u"[Data]" || t.startsWith(u"[Logger settings]", Qt::CaseInsensitive))
            m.maker = LoggerMaker::DiverMon;
        if (t.startsWith(u"[Channel", Qt::CaseInsensitive)) {
            // "[Channel 2]" and "[Channel 2 from data header]" name the same channel.
            QStringView number = trimmed(t.mid(8));
            qsizetype end = 0;
            while (end < number.size() && IsAsciiDigit(number[end]))
                ++end;
            bool ok = false;
            channelNumber = number.left(end).toInt(&ok);
            if (!ok) channelNumber = -1;
            continue;
        }
        // A channel named by itself or by its identification; its unit on the lines below it.
        QString channel;
        if (const auto id = keyValue(t, u"Identification"); id && !id->isEmpty()) {
            channel = *id;
            if (channelNumber >= 1 && channelNumber <= 64) {
                if (m.channels.size() < channelNumber) m.channels.resize(channelNumber);
                m.channels[channelNumber - 1] = channel;
            }
        } else if (isName(t)) {
            channel = t.toString();
        }
        if (channel.isEmpty()) continue;
        for (int j = i + 1; j < std::min(end, i + 9); ++j) {
            const QStringView u = trimmed(lines[j]);
            if (u.startsWith(u'[') || u.startsWith(u"Channel", Qt::CaseInsensitive) || isName(u)) break;
            std::optional<UnitOfText> unit;
            if (const auto v = keyValue(u, u"UNIT")) unit = ParseUnit(*v);
            if (!unit) unit = trailingUnit(u);
            if (unit) {
                m.units.emplace_back(channel, *unit);
                break;
            }
        }
    }
    return m;
}

// The column names: the nearest line above the rows when it is no sample and has two fields or more;
// a line of units only there is read for the units, and the names come from the line above it.
struct Header
{
    QStringList names;
    std::vector<std::optional<UnitOfText>> units;
    int index = -1; // into the layout lines
};

Header findHeader(const QStringList &lines, const Rows &rows)
{
    Header h;
    std::vector<QStringView> fields;
    std::vector<QString> quoted;
    for (int i = rows.start - 1; i >= 0; --i) {
        if (trimmed(lines[i]).isEmpty()) continue;
        splitFields(withoutEndSemicolon(lines[i], rows.delimiter), rows.delimiter, fields, quoted);
        if (fields.size() < 2) break;
        bool unitsOnly = true, anyUnit = false;
        for (QStringView f : fields) {
            const auto u = ParseUnit(f);
            anyUnit = anyUnit || u;
            unitsOnly = unitsOnly && (f.isEmpty() || u || f.contains(u'°') || f.contains(u'℃'));
        }
        if (unitsOnly && anyUnit && h.units.empty()) {
            for (QStringView f : fields)
                h.units.push_back(ParseUnit(f));
            continue;
        }
        for (QStringView f : fields)
            h.names << f.toString();
        h.index = i;
        break;
    }
    return h;
}

class Reader
{
public:
    explicit Reader(LoggerData &data) : m_data(data), m_sink(data) {}
    LoggerReadResult run(QIODevice &device);

private:
    bool decodeBlock(const QByteArray &bytes, int firstLine, QString &text);
    bool layout(const QStringList &lines, int firstLine);
    void nameColumns(const QStringList &lines, const Header &head, int firstLine,
                     const std::vector<FieldKind> &kinds);
    bool sample(QStringView line, int lineNo);
    bool timeOf(QStringView time, QStringView clock, int lineNo, double &t);
    bool fail(int line, const QString &what)
    {
        m_result.ok = false;
        m_result.line = line;
        m_result.error = line > 0 ? LoggerLineError(line, what) : what;
        return false;
    }

    LoggerData &m_data;
    LoggerSampleSink m_sink;
    LoggerReadResult m_result;
    enum class Encoding { Undecided, Utf8, Cp932 } m_encoding = Encoding::Undecided;
    bool m_bom = false;
    Rows m_rows;
    TimeSpec m_time;
    std::vector<int> m_valueFields;
    std::vector<QStringView> m_fields;
    std::vector<QString> m_quoted;
    std::vector<float> m_values;
    double m_dayOffset = 0, m_previousClock = 0;
    // The dates of the first and the last sample, for the order of a date's numbers that the first
    // change of the date decides.
    DateFields m_firstDate, m_lastDate;
    double m_firstClock = 0, m_lastClock = 0;
    double m_lastDays = 0; // the last date's day in seconds from 1970
};

// The decoder is new for each call and carries nothing over, so the bytes must not end inside a
// character.
std::optional<QString> decodeAs(const QByteArray &bytes, bool utf8)
{
    if (!utf8) return Cp932::decode(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The first line of the bytes that does not decode, from 0.
int firstBadLine(const QByteArray &bytes, bool utf8)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!decodeAs(lines[i], utf8)) return static_cast<int>(i);
    // Reached when each line decodes alone; the error then names the first line of the block.
    return 0;
}

bool Reader::decodeBlock(const QByteArray &bytes, int firstLine, QString &text)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        // Into the text's own room, kept from block to block (a fresh one for each block would be
        // taken from the system and faulted in again every time).
        text.resize(bytes.size());
        QStringDecoder latin1(QStringDecoder::Latin1);
        const QChar *end = latin1.appendToBuffer(text.data(), bytes);
        text.resize(end - text.constData());
        return true;
    }
    if (m_encoding == Encoding::Undecided) {
        // Text that is valid UTF-8 is taken as such; Japanese in code page 932 hardly ever is.
        for (bool utf8 : {true, false}) {
            if (auto decoded = decodeAs(bytes, utf8)) {
                m_encoding = utf8 ? Encoding::Utf8 : Encoding::Cp932;
                text = *decoded;
                return true;
            }
        }
        return fail(
            firstLine + std::max(firstBadLine(bytes, true), firstBadLine(bytes, false)),
            QStringLiteral("UTF-8 としてもシフトJIS(コードページ932)としても読めない文字があります。"));
    }
    const bool utf8 = m_encoding == Encoding::Utf8;
    if (auto decoded = decodeAs(bytes, utf8)) {
        text = *decoded;
        return true;
    }
    return fail(firstLine + firstBadLine(bytes, utf8),
                utf8 ? QStringLiteral("UTF-8 の文字として読めないバイトがあります。")
                     : QStringLiteral("シフトJIS(コードページ932)の文字として読めないバイトがあります。"));
}

void Reader::nameColumns(const QStringList &lines, const Header &head, int firstLine,
                         const std::vector<FieldKind> &kinds)
{
    const QStringList &names = head.names;
    const std::vector<std::optional<UnitOfText>> &rowUnits = head.units;
    const int headerIndex = head.index;
    if (headerIndex >= 0) m_data.headerLine = firstLine + headerIndex;
    std::vector<QStringView> header;
    const Metadata meta = readMetadata(lines, headerIndex >= 0 ? headerIndex : m_rows.start, names);
    m_data.maker = meta.maker;
    const bool hasMs = std::any_of(names.begin(), names.end(), [](const QString &n) {
        return MeasureOfName(n) == LoggerMeasure::SubSecond;
    });
    const bool dateAndTime = names.contains(QStringLiteral("Date"), Qt::CaseInsensitive) &&
                             names.contains(QStringLiteral("Time"), Qt::CaseInsensitive);
    if (m_data.maker == LoggerMaker::Table && hasMs && dateAndTime)
        m_data.maker = names.contains(QStringLiteral("100 ms"), Qt::CaseInsensitive)
                           ? LoggerMaker::SolinstGold
                           : LoggerMaker::SolinstCsv;
    if (m_data.maker == LoggerMaker::Table)
        for (const QString &n : names) {
            if (n.contains(u"LGR S/N")) m_data.maker = LoggerMaker::Hobo;
            if (n.compare(u"Date/time", Qt::CaseInsensitive) == 0) m_data.maker = LoggerMaker::DiverCsv;
        }
    const bool solinst = m_data.maker == LoggerMaker::SolinstCsv || m_data.maker == LoggerMaker::SolinstGold;
    const bool diver = m_data.maker == LoggerMaker::DiverMon || m_data.maker == LoggerMaker::DiverCsv;

    // Without a header, the channels of the metadata name the value columns in their order.
    const int width = static_cast<int>(kinds.size());
    int channel = 0;
    const auto nameOf = [&](int field, bool value) {
        if (field < names.size() && !names[field].isEmpty()) return names[field];
        if (value && names.isEmpty() && channel < meta.channels.size() && !meta.channels[channel].isEmpty())
            return meta.channels[channel++];
        return QStringLiteral("列 %1").arg(field + 1);
    };
    for (int f = 0; f < width; ++f) {
        if (f == m_time.field || f == m_time.clockField || f == m_time.subSecondField ||
            kinds[f] != FieldKind::Number)
            continue;
        LoggerColumn c;
        c.field = f;
        c.name = nameOf(f, true);
        c.measure = MeasureOfName(c.name, solinst);
        if (c.measure == LoggerMeasure::Record || c.measure == LoggerMeasure::SubSecond ||
            (c.measure == LoggerMeasure::Elapsed && m_time.form == LoggerTimeForm::DateTime))
            continue;
        // A column without a name before the time is the running number of the samples.
        if (f < m_time.field && (f >= names.size() || names[f].isEmpty())) continue;
        std::optional<UnitOfText> unit = UnitInName(c.name);
        if (unit) c.unitFrom = QStringLiteral("列名");
        if (!unit && static_cast<size_t>(f) < rowUnits.size() && rowUnits[static_cast<size_t>(f)]) {
            unit = rowUnits[static_cast<size_t>(f)];
            c.unitFrom = QStringLiteral("単位の行");
        }
        if (!unit)
            for (const auto &[name, u] : meta.units)
                if (name.compare(c.name, Qt::CaseInsensitive) == 0) {
                    unit = u;
                    c.unitFrom = QStringLiteral("ファイルの情報");
                    break;
                }
        if (unit) {
            c.unit = unit->unit;
            c.absolute = unit->absolute;
            c.gauge = unit->gauge;
        }
        c.absolute = c.absolute || NameSaysAbsolute(c.name);
        // A Diver measures the pressure with the atmosphere on it; its own name for it is PRESSURE.
        if (diver && c.measure == LoggerMeasure::Pressure && !c.gauge) c.absolute = true;
        // Win-Situ names the sensor in the rows above the names, "PSIA" for one that is not vented.
        if (headerIndex > 0 && m_data.maker == LoggerMaker::WinSitu && c.measure == LoggerMeasure::Pressure) {
            for (int i = std::max(0, headerIndex - 2); i < headerIndex; ++i) {
                splitFields(withoutEndSemicolon(lines[i], m_rows.delimiter), m_rows.delimiter, header,
                            m_quoted);
                if (static_cast<size_t>(f) < header.size() &&
                    NameSaysAbsolute(header[static_cast<size_t>(f)]))
                    c.absolute = true;
            }
        }
        m_data.valueColumns.push_back(c);
        m_valueFields.push_back(f);
    }
    m_data.timeName = nameOf(m_time.field, false);
    if (m_time.clockField >= 0) m_data.timeName += QLatin1Char(' ') + nameOf(m_time.clockField, false);
}

bool Reader::layout(const QStringList &lines, int firstLine)
{
    const std::optional<Rows> rows = findRows(lines);
    if (!rows) {
        if (anyTime(lines)) return fail(0, QStringLiteral("数値の列が見つかりません。"));
        return fail(0, QStringLiteral("時刻の列が見つかりません。"));
    }
    m_rows = *rows;
    const int startLine = firstLine + rows->start;

    // What each field holds over the first rows: its most frequent kind other than empty.
    std::vector<std::array<int, 6>> counts;
    int taken = 0;
    for (int i = rows->start; i < lines.size() && taken < KindRows; ++i) {
        splitFields(withoutEndSemicolon(lines[i], rows->delimiter), rows->delimiter, m_fields, m_quoted);
        if (m_fields.empty()) continue;
        if (!sampleLike(m_fields, rows->decimalComma)) continue;
        ++taken;
        if (counts.size() < m_fields.size()) counts.resize(m_fields.size(), {});
        for (size_t f = 0; f < m_fields.size(); ++f)
            ++counts[f][static_cast<size_t>(kindOf(m_fields[f], rows->decimalComma))];
        // The order of the dates' numbers, from every date of these rows.
        for (QStringView f : m_fields) {
            DateFields d;
            double secs = 0;
            qsizetype at = 0;
            if (ReadDateTime(f, d, secs) || (ReadDateFields(f, at, d) && at == f.size())) {
                const DateOrders o = OrdersOf(d);
                m_data.dateOrders.bits &= o.bits;
            }
        }
    }
    std::vector<FieldKind> kinds(counts.size(), FieldKind::Empty);
    for (size_t f = 0; f < counts.size(); ++f) {
        int best = 0;
        for (size_t k = 1; k < counts[f].size(); ++k)
            if (counts[f][k] > best) {
                best = counts[f][k];
                kinds[f] = static_cast<FieldKind>(k);
            }
    }
    if (m_data.dateOrders.empty())
        return fail(startLine, QStringLiteral("日付の年・月・日の順が行ごとに違います。"));

    const int width = static_cast<int>(kinds.size());
    for (int f = 0; f < width && m_time.field < 0; ++f) {
        if (kinds[f] == FieldKind::DateTime) {
            m_time = {LoggerTimeForm::DateTime, f, -1};
        } else if (kinds[f] == FieldKind::Date && f + 1 < width && kinds[f + 1] == FieldKind::Clock) {
            m_time = {LoggerTimeForm::DateTime, f, f + 1};
        } else if (kinds[f] == FieldKind::Clock) {
            m_time = {LoggerTimeForm::TimeOfDay, f, -1};
        }
    }
    // Names are needed for an elapsed time and for milliseconds of their own.
    const Header head = findHeader(lines, *rows);
    const QStringList &names = head.names;
    for (int f = 0; f < width && m_time.field < 0; ++f) {
        if (kinds[f] != FieldKind::Number || f >= names.size()) continue;
        if (const auto form = elapsedForm(names[f])) m_time = {*form, f, -1};
    }
    if (m_time.field < 0) return fail(startLine, QStringLiteral("時刻の列が見つかりません。"));
    if (m_time.form == LoggerTimeForm::DateTime) {
        const int after = std::max(m_time.field, m_time.clockField) + 1;
        if (after < width && after < names.size() && kinds[after] == FieldKind::Number &&
            MeasureOfName(names[after]) == LoggerMeasure::SubSecond) {
            m_time.subSecondField = after;
            m_time.subSecondFactor = SubSecondFactor(names[after]);
        }
    }
    nameColumns(lines, head, firstLine, kinds);
    if (m_valueFields.empty()) return fail(startLine, QStringLiteral("数値の列が見つかりません。"));

    m_data.delimiter = rows->delimiter;
    m_data.firstDataLine = startLine;
    m_data.timeForm = m_time.form;
    m_data.values.resize(m_valueFields.size());
    m_values.resize(m_valueFields.size());
    return true;
}

// The time of a sample's fields; a date's order that the data leave open is decided at the first
// change of the date: the order in which the step from the sample before is the shortest forward.
bool Reader::timeOf(QStringView time, QStringView clock, int lineNo, double &t)
{
    qsizetype i = 0;
    switch (m_time.form) {
    case LoggerTimeForm::DateTime: {
        DateFields date;
        double secs = 0;
        bool ok = false;
        // The date's numbers first: whether they make a date is asked only where the date changes.
        if (m_time.clockField >= 0) {
            qsizetype j = 0;
            ok = ReadDateFields(time, i, date, false) && i == time.size() && ReadClock(clock, j, secs) &&
                 j == clock.size();
        } else {
            ok = ReadDateTime(time, date, secs, false);
        }
        if (!ok) return false;
        // Most samples share the date of the one before: its day is known.
        if (!m_sink.empty() && date == m_lastDate) {
            m_lastClock = secs;
            t = m_lastDays + secs;
            return true;
        }
        const DateOrders possible = OrdersOf(date);
        if (possible.empty()) return false; // no date of the calendar
        DateOrders &orders = m_data.dateOrders;
        orders.bits &= possible.bits;
        if (orders.empty())
            return fail(lineNo, QStringLiteral("日付の年・月・日の順が前の行と違います: %1").arg(time));
        if (m_sink.empty()) {
            m_firstDate = date;
            m_firstClock = secs;
        } else if (!orders.certain() && !(date == m_lastDate)) {
            std::optional<DateOrder> best;
            double shortest = std::numeric_limits<double>::infinity();
            for (DateOrder o : {DateOrder::YearMonthDay, DateOrder::DayMonthYear, DateOrder::MonthDayYear}) {
                if (!orders.has(o)) continue;
                const double step = static_cast<double>(*DaysOf(date, o) - *DaysOf(m_lastDate, o)) * 86400.0 +
                                    secs - m_lastClock;
                if (step > 0 && step < shortest) {
                    shortest = step;
                    best = o;
                }
            }
            if (best) {
                orders.bits = static_cast<uint8_t>(1u << static_cast<int>(*best));
                m_sink.setFirstTime(static_cast<double>(*DaysOf(m_firstDate, *best)) * 86400.0 +
                                    m_firstClock);
            }
        }
        m_lastDate = date;
        m_lastClock = secs;
        m_lastDays = static_cast<double>(*DaysOf(date, orders.first())) * 86400.0;
        t = m_lastDays + secs;
        return true;
    }
    case LoggerTimeForm::TimeOfDay: {
        if (!ReadClock(time, i, t) || i != time.size()) return false;
        // A clock that steps back by more than half a day has passed midnight.
        if (!m_sink.empty() && t + m_dayOffset < m_previousClock - HalfDay) m_dayOffset += 86400.0;
        t += m_dayOffset;
        m_previousClock = t;
        return true;
    }
    case LoggerTimeForm::ElapsedSeconds:
    case LoggerTimeForm::ElapsedMinutes:
        if (const auto v = LoggerNumber(time, m_rows.decimalComma)) {
            t = *v * (m_time.form == LoggerTimeForm::ElapsedMinutes ? 60.0 : 1.0);
            return true;
        }
        return false;
    }
    return false;
}

bool Reader::sample(QStringView line, int lineNo)
{
    splitFields(withoutEndSemicolon(line, m_rows.delimiter), m_rows.delimiter, m_fields, m_quoted);
    if (m_fields.empty()) return true; // a blank line
    const int n = static_cast<int>(m_fields.size());
    int filled = 0;
    for (QStringView f : m_fields)
        filled += !f.isEmpty();
    // A line of a note (a trailer such as "END OF DATA FILE…", an event's word) is no sample.
    const auto note = [&] {
        return filled < 2 || trimmed(line).startsWith(u"END OF DATA", Qt::CaseInsensitive);
    };
    if (m_time.field >= n || m_time.clockField >= n) {
        if (note()) return true;
        return fail(lineNo, QStringLiteral("時刻の欄がありません。"));
    }
    const QStringView timeText = m_fields[static_cast<size_t>(m_time.field)];
    const QStringView clock =
        m_time.clockField >= 0 ? m_fields[static_cast<size_t>(m_time.clockField)] : QStringView();
    double t = 0;
    if (!timeOf(timeText, clock, lineNo, t)) {
        if (!m_result.error.isEmpty()) return false;
        if (note()) return true;
        return fail(lineNo, QStringLiteral("時刻を読めません: %1").arg(timeText));
    }
    QStringView fraction;
    if (m_time.subSecondField >= 0 && m_time.subSecondField < n) {
        const QStringView sub = m_fields[static_cast<size_t>(m_time.subSecondField)];
        const auto v = LoggerNumber(sub, false);
        if (!sub.isEmpty() && (!v || *v < 0 || *v * m_time.subSecondFactor >= 1))
            return fail(lineNo, QStringLiteral("ミリ秒を読めません: %1").arg(sub));
        if (v && *v > 0) {
            t += *v * m_time.subSecondFactor;
            fraction = sub;
        }
    }
    QString error;
    bool anyField = false;
    for (size_t c = 0; c < m_valueFields.size(); ++c) {
        const int f = m_valueFields[c];
        const QStringView field = f < n ? m_fields[static_cast<size_t>(f)] : QStringView();
        anyField = anyField || !field.isEmpty();
        const auto v = m_sink.value(c, field, m_rows.decimalComma, lineNo, &error);
        if (!v) {
            m_result = {false, error, lineNo};
            return false;
        }
        m_values[c] = *v;
    }
    // A row with a time but no value at all holds only an event of the logger (HOBOware's "Logged").
    if (!anyField) return true;
    // Milliseconds are written as the fraction of the second they are.
    QString digits;
    if (!fraction.isEmpty()) {
        const int places = m_time.subSecondFactor < 0.01 ? 3 : 1;
        digits =
            QStringLiteral("%1").arg(static_cast<int>(NumberOfText(fraction)), places, 10, QLatin1Char('0'));
    }
    if (!m_sink.add(t, m_values, lineNo, timeText, clock, digits, &error)) {
        m_result = {false, error, lineNo};
        return false;
    }
    return true;
}

LoggerReadResult Reader::run(QIODevice &device)
{
    m_result.ok = true;
    const qint64 size = device.size();
    QByteArray pending, block, bytes;
    QString text;
    int lineNo = 1; // the line of the block's first line
    bool first = true;
    bool atLayout = true;
    for (;;) {
        // The buffers keep their room from block to block.
        block.resize(BlockBytes);
        const qint64 got = device.read(block.data(), BlockBytes);
        block.resize(std::max<qint64>(0, got));
        const bool end = block.isEmpty();
        if (got < 0 || (end && device.bytesAvailable() > 0)) {
            fail(0, QStringLiteral("ファイルを読めません。"));
            return m_result;
        }
        if (first) {
            if (pending.size() + block.size() < 3 && !end) {
                pending += block;
                continue;
            }
            block.prepend(pending);
            pending.clear();
            if (block.startsWith("\xEF\xBB\xBF")) {
                m_bom = true;
                m_encoding = Encoding::Utf8;
                block.remove(0, 3);
            }
            first = false;
        }
        // Only the new bytes are searched for the line end, so that a file without one is read once.
        const qsizetype lastEnd = end ? block.size() - 1 : block.lastIndexOf('\n');
        if (lastEnd < 0 && !end) {
            pending += block;
            if (pending.size() > MaxLoggerLineBytes) {
                fail(lineNo,
                     QStringLiteral("行が長すぎます (%1 "
                                    "バイトを超えています)。水位計のデータのファイルではないようです。")
                         .arg(MaxLoggerLineBytes));
                return m_result;
            }
            continue;
        }
        bytes.resize(0);
        bytes.append(pending);
        bytes.append(block.constData(), lastEnd + 1);
        pending = QByteArray(block.constData() + lastEnd + 1, block.size() - lastEnd - 1);
        if (!decodeBlock(bytes, lineNo, text)) return m_result;
        if (text.endsWith(u'\n')) text.chop(1);
        int at = 0;
        qsizetype from = 0;
        const auto lineAt = [&text](qsizetype start, qsizetype stop) {
            QStringView l = QStringView(text).mid(start, stop - start);
            if (l.endsWith(u'\r')) l.chop(1);
            return l;
        };
        if (atLayout) {
            QStringList layoutLines;
            qsizetype layoutEnd = 0;
            for (qsizetype f = 0; f <= text.size() && layoutLines.size() < LayoutLines;) {
                qsizetype nl = text.indexOf(u'\n', f);
                if (nl < 0) nl = text.size();
                layoutLines << lineAt(f, nl).toString();
                f = layoutEnd = nl + 1;
            }
            for (int i = 0; i < std::min<int>(LoggerPreviewLines, static_cast<int>(layoutLines.size())); ++i)
                m_data.firstLines << layoutLines[i];
            if (!layout(layoutLines, lineNo)) return m_result;
            atLayout = false;
            // Room for the samples the file will hold, from the size of the lines read so far.
            const qint64 perRow = std::max<qint64>(8, layoutEnd / std::max<qsizetype>(1, layoutLines.size()));
            m_sink.reserve(static_cast<size_t>(size / perRow + 16));
            // Skip to the first sample.
            at = m_data.firstDataLine - lineNo;
            for (int k = 0; k < at; ++k)
                from = text.indexOf(u'\n', from) + 1;
        }
        int l = lineNo + at;
        while (from <= text.size()) {
            qsizetype nl = text.indexOf(u'\n', from);
            if (nl < 0) nl = text.size();
            if (!sample(lineAt(from, nl), l)) return m_result;
            from = nl + 1;
            ++l;
        }
        lineNo += static_cast<int>(bytes.count('\n'));
        if (end) break;
    }
    if (m_data.seconds.empty()) {
        fail(0, QStringLiteral("データの行がありません。"));
        return m_result;
    }
    m_data.encoding = m_bom                           ? QStringLiteral("UTF-8 (BOM)")
                      : m_encoding == Encoding::Cp932 ? QStringLiteral("CP932")
                                                      : QStringLiteral("UTF-8");
    return m_result;
}

// Whether the bytes begin an XML document (after a byte order mark and blanks).
bool looksLikeXml(const QByteArray &head)
{
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    return head.mid(i, 5) == "<?xml" || head.mid(i, 9) == "<Body_xle";
}

// The first lines of an XML file for the preview.
QStringList previewLines(const QByteArray &head)
{
    QStringList lines;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(head);
    for (const QStringView l : QStringView(text).split(u'\n')) {
        if (lines.size() >= LoggerPreviewLines) break;
        QStringView line = l;
        if (line.endsWith(u'\r')) line.chop(1);
        lines << line.left(400).toString();
    }
    return lines;
}

} // namespace

QString LoggerMakerName(LoggerMaker maker)
{
    switch (maker) {
    case LoggerMaker::Table:
        return QStringLiteral("表");
    case LoggerMaker::SolinstCsv:
        return QStringLiteral("Solinst Levelogger (CSV)");
    case LoggerMaker::SolinstGold:
        return QStringLiteral("Solinst Levelogger Gold (CSV)");
    case LoggerMaker::SolinstXle:
        return QStringLiteral("Solinst Levelogger (.xle)");
    case LoggerMaker::WinSitu:
        return QStringLiteral("In-Situ Win-Situ (CSV)");
    case LoggerMaker::DiverMon:
        return QStringLiteral("Van Essen Diver (.MON)");
    case LoggerMaker::DiverCsv:
        return QStringLiteral("Van Essen Diver-Office (CSV)");
    case LoggerMaker::Hobo:
        return QStringLiteral("HOBOware (CSV)");
    }
    return {};
}

QString LoggerLayoutText(const LoggerData &data)
{
    const QString delimiter = data.delimiter == u'\t'    ? QStringLiteral("タブ")
                              : data.delimiter == u';'   ? QStringLiteral("セミコロン")
                              : data.delimiter == u','   ? QStringLiteral("カンマ")
                              : data.delimiter == Blanks ? QStringLiteral("空白")
                                                         : QStringLiteral("XML");
    QString form;
    switch (data.timeForm) {
    case LoggerTimeForm::DateTime:
        form = QStringLiteral("日時");
        break;
    case LoggerTimeForm::TimeOfDay:
        form = QStringLiteral("時刻");
        break;
    case LoggerTimeForm::ElapsedSeconds:
        form = QStringLiteral("経過秒");
        break;
    case LoggerTimeForm::ElapsedMinutes:
        form = QStringLiteral("経過分");
        break;
    }
    if (data.timeForm == LoggerTimeForm::DateTime) {
        const DateOrder o = data.dateOrders.first();
        form += o == DateOrder::YearMonthDay   ? QStringLiteral(" 年月日")
                : o == DateOrder::DayMonthYear ? QStringLiteral(" 日月年")
                                               : QStringLiteral(" 月日年");
        if (!data.dateOrders.certain()) form += QStringLiteral("?");
    }
    return QStringLiteral(
               "%1　区切り: %2　文字コード: %3　見出し行: %4　データ: %5 行目から %6 点　時刻: %7 (%8)")
        .arg(LoggerMakerName(data.maker), delimiter, data.encoding,
             data.headerLine > 0 ? QStringLiteral("%1 行目").arg(data.headerLine) : QStringLiteral("なし"))
        .arg(data.firstDataLine)
        .arg(data.sampleCount())
        .arg(form, data.timeName);
}

QString LoggerColumnText(const LoggerColumn &column)
{
    QString measure;
    switch (column.measure) {
    case LoggerMeasure::Unknown:
        measure = QStringLiteral("不明");
        break;
    case LoggerMeasure::Level:
        measure = QStringLiteral("水位");
        break;
    case LoggerMeasure::Head:
        measure = QStringLiteral("水頭");
        break;
    case LoggerMeasure::Pressure:
        measure = QStringLiteral("圧力");
        break;
    case LoggerMeasure::Temperature:
        measure = QStringLiteral("温度");
        break;
    case LoggerMeasure::Conductivity:
        measure = QStringLiteral("電気伝導度");
        break;
    case LoggerMeasure::Battery:
        measure = QStringLiteral("電池");
        break;
    case LoggerMeasure::Record:
    case LoggerMeasure::SubSecond:
    case LoggerMeasure::Elapsed:
        measure = QStringLiteral("時刻");
        break;
    }
    if (column.absolute) measure += QStringLiteral("・絶対圧");
    const QString unit = column.unit == LoggerUnit::Unknown
                             ? QStringLiteral("単位なし")
                             : QStringLiteral("%1 (%2)").arg(UnitName(column.unit), column.unitFrom);
    return measure + QStringLiteral("、") + unit;
}

QString LoggerFirstValues(const LoggerData &data, size_t column, int count)
{
    QStringList values;
    if (column < data.values.size())
        for (float v : data.values[column]) {
            if (values.size() >= count) break;
            if (!std::isnan(v)) values << QString::number(v, 'g', 7);
        }
    return values.join(QStringLiteral(" "));
}

QString LoggerData::timeText(size_t sample) const
{
    const uint32_t from = sample == 0 ? 0 : timeTextEnds[sample - 1];
    return QString::fromUtf8(timeTexts.constData() + from, timeTextEnds[sample] - from);
}

std::optional<double> LoggerSecondsOf(const LoggerData &data, QStringView text)
{
    text = trimmed(text);
    qsizetype i = 0;
    double t = 0;
    switch (data.timeForm) {
    case LoggerTimeForm::DateTime: {
        DateFields date;
        double secs = 0;
        if (!ReadDateTime(text, date, secs)) return std::nullopt;
        // A year of four digits first is the ISO order, whatever the file's.
        if (date.digitsA == 4)
            return static_cast<double>(*DaysOf(date, DateOrder::YearMonthDay)) * 86400.0 + secs -
                   data.firstTime;
        const DateOrders orders{static_cast<uint8_t>(data.dateOrders.bits & OrdersOf(date).bits)};
        if (orders.empty()) return std::nullopt;
        std::optional<double> found;
        for (DateOrder o : {DateOrder::YearMonthDay, DateOrder::DayMonthYear, DateOrder::MonthDayYear}) {
            if (!orders.has(o)) continue;
            const double at = static_cast<double>(*DaysOf(date, o)) * 86400.0 + secs - data.firstTime;
            if (!found) found = at;
            if (!data.seconds.empty() && at >= 0 && at <= data.seconds.back()) return at;
        }
        return found;
    }
    case LoggerTimeForm::TimeOfDay:
        if (!ReadClock(text, i, t) || i != text.size()) return std::nullopt;
        if (t < data.firstTime) t += 86400.0;
        break;
    case LoggerTimeForm::ElapsedSeconds:
    case LoggerTimeForm::ElapsedMinutes: {
        const auto v = LoggerNumber(text, data.delimiter != u',');
        if (!v) return std::nullopt;
        t = *v * (data.timeForm == LoggerTimeForm::ElapsedMinutes ? 60.0 : 1.0);
        break;
    }
    }
    return t - data.firstTime;
}

LoggerReadResult ReadLoggerDevice(QIODevice &device, LoggerData &data)
{
    data = LoggerData();
    const QByteArray head = device.peek(64 * 1024);
    LoggerReadResult result;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        result.error =
            QStringLiteral("UTF-16 のファイルは読めません。UTF-8 かシフトJIS で書き出してください。");
        return result;
    }
    if (looksLikeXml(head)) {
        data.firstLines = previewLines(head);
        result = ReadXleDevice(device, data);
    } else {
        Reader reader(data);
        result = reader.run(device);
    }
    if (!result.ok) {
        // The first lines stay for a preview of what could not be read.
        const QStringList preview = data.firstLines;
        data = LoggerData();
        data.firstLines = preview;
    }
    return result;
}

LoggerReadResult ReadLoggerFile(const QString &path, LoggerData &data)
{
    data = LoggerData();
    LoggerReadResult r;
    if (NamesNonRegularFile(path)) {
        r.error =
            QStringLiteral(
                "水位計のデータのファイルではありません (フォルダ、装置、FIFO など、通常のファイルでない"
                "ものは読みません): %1")
                .arg(path);
        return r;
    }
    QFile f;
    if (path.isEmpty() || !OpenByDiskName(f, path, QIODevice::ReadOnly)) {
        const QString name = UnreadableNameReason(path);
        r.error = name.isEmpty() ? QStringLiteral("ファイルを開けません: %1").arg(path) : name;
        return r;
    }
    return ReadLoggerDevice(f, data);
}

std::optional<size_t> DefaultLoggerColumn(const LoggerData &data)
{
    for (size_t c = 0; c < data.valueColumns.size(); ++c)
        if (IsWaterMeasure(data.valueColumns[c].measure)) return c;
    for (size_t c = 0; c < data.valueColumns.size(); ++c)
        if (data.valueColumns[c].measure == LoggerMeasure::Unknown) return c;
    return std::nullopt;
}

std::optional<size_t> LoggerColumnOf(const LoggerData &data, QStringView nameOrNumber)
{
    const QStringView wanted = trimmed(nameOrNumber);
    for (size_t c = 0; c < data.valueColumns.size(); ++c)
        if (trimmed(data.valueColumns[c].name).compare(wanted, Qt::CaseInsensitive) == 0) return c;
    bool ok = false;
    const int n = wanted.toInt(&ok);
    if (ok && n >= 1 && static_cast<size_t>(n) <= data.valueColumns.size()) return static_cast<size_t>(n - 1);
    return std::nullopt;
}
