// SPDX-License-Identifier: GPL-3.0-or-later
#include "loggerfile.h"

#include "cp932.h"
#include "filenames.h"
#include "numbers.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qint64 BlockBytes = 1 << 20;
constexpr int LayoutLines = 2000;      // the metadata, the header and the first rows lie within these
constexpr int LayoutRows = 3;          // rows alike in a row that make the data begin
constexpr size_t MaxSamples = 5000000; // four weeks at half a second
constexpr double HalfDay = 12 * 3600.0;

QString lineError(int line, const QString &what)
{
    return QStringLiteral("%1 行目: %2").arg(line).arg(what);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

// A field without the blanks and the double quotes around it.
QStringView trimmedField(QStringView f)
{
    while (!f.isEmpty() && isBlank(f.front()))
        f = f.mid(1);
    while (!f.isEmpty() && isBlank(f.back()))
        f.chop(1);
    if (f.size() >= 2 && f.front() == u'"' && f.back() == u'"') f = f.mid(1, f.size() - 2);
    return f;
}

// The fields of a line, trimmed; empty fields at the end dropped.
void splitFields(QStringView line, QChar delimiter, std::vector<QStringView> &fields)
{
    fields.clear();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(delimiter, from);
        fields.push_back(trimmedField(line.mid(from, at < 0 ? line.size() - from : at - from)));
        if (at < 0) break;
        from = at + 1;
    }
    while (!fields.empty() && fields.back().isEmpty())
        fields.pop_back();
}

// A value field; a decimal comma is read as the point when the delimiter is not the comma.
std::optional<double> numberField(QStringView f, bool decimalComma)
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

// "2026/05/10", "2026-5-10", "2026.05.10" at i: the day number.
bool readDate(QStringView s, qsizetype &i, int64_t &days)
{
    int y = 0, m = 0, d = 0;
    const qsizetype start = i;
    if (!readDigits(s, i, 4, y) || i - start != 4 || i >= s.size()) return false;
    const QChar sep = s[i];
    if (sep != u'/' && sep != u'-' && sep != u'.') return false;
    ++i;
    if (!readDigits(s, i, 2, m) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!readDigits(s, i, 2, d)) return false;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > monthDays[m - 1] || (m == 2 && d == 29 && !leapYear(y))) return false;
    days = daysFromCivil(y, m, d);
    return true;
}

// "10:15", "10:15:30", "10:15:30.5" at i: seconds from midnight (hours may run past 24 in an
// elapsed clock).
bool readClock(QStringView s, qsizetype &i, double &secs)
{
    int h = 0, mi = 0, se = 0;
    if (!readDigits(s, i, 3, h) || i >= s.size() || s[i] != u':') return false;
    ++i;
    const qsizetype m0 = i;
    if (!readDigits(s, i, 2, mi) || i - m0 != 2 || mi > 59) return false;
    double frac = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        const qsizetype s0 = i;
        if (!readDigits(s, i, 2, se) || i - s0 != 2 || se > 60) return false;
        if (i < s.size() && s[i] == u'.') {
            ++i;
            double scale = 0.1;
            const qsizetype f0 = i;
            for (const qsizetype end = AsciiDigitsEnd(s, i); i < end; ++i) {
                frac += (s[i].unicode() - u'0') * scale;
                scale /= 10;
            }
            if (i == f0) return false;
        }
    }
    secs = h * 3600.0 + mi * 60.0 + se + frac;
    return true;
}

// A whole text of a date, blanks or a "T", and a time of day: the day number and the seconds from
// midnight.
bool readDateTime(QStringView s, int64_t &days, double &secs)
{
    qsizetype i = 0;
    if (!readDate(s, i, days) || i >= s.size() || (s[i] != u' ' && s[i] != u'T')) return false;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
        ++i;
    return readClock(s, i, secs) && i == s.size();
}

enum class FieldKind { Empty, Number, Date, Clock, DateTime, Text };

FieldKind kindOf(QStringView f, bool decimalComma)
{
    if (f.isEmpty()) return FieldKind::Empty;
    qsizetype i = 0;
    int64_t days = 0;
    double secs = 0;
    if (readDate(f, i, days)) {
        if (i == f.size()) return FieldKind::Date;
        return readDateTime(f, days, secs) ? FieldKind::DateTime : FieldKind::Text;
    }
    i = 0;
    if (readClock(f, i, secs) && i == f.size()) return FieldKind::Clock;
    return numberField(f, decimalComma) ? FieldKind::Number : FieldKind::Text;
}

// A row that can be a sample: two fields or more, every one a number, a date or a time, one a number.
bool sampleLike(const std::vector<QStringView> &fields, bool decimalComma, std::vector<FieldKind> *kinds)
{
    if (fields.size() < 2) return false;
    bool number = false;
    if (kinds) kinds->clear();
    for (QStringView f : fields) {
        const FieldKind k = kindOf(f, decimalComma);
        if (k == FieldKind::Text) return false;
        number = number || k == FieldKind::Number;
        if (kinds) kinds->push_back(k);
    }
    return number;
}

struct TimeSpec
{
    LoggerTimeForm form = LoggerTimeForm::DateTime;
    int field = -1;
    int clockField = -1; // the time of day in a field of its own after the date, else -1
};

// Whether a column name says time, and in which unit an elapsed number is.
std::optional<LoggerTimeForm> elapsedForm(const QString &name)
{
    const QString n = name.toLower();
    const bool time = n == u"t" || n.startsWith(u"t(") || n.startsWith(u"t[") || n.startsWith(u"t ") ||
                      n.contains(u"time") || n.contains(u"elapsed") || n.contains(u"sec") ||
                      n.contains(u"min") || n.contains(u"経過") || n.contains(u"時間") ||
                      n.contains(u"時刻") || n.contains(u"秒") || n.contains(u"分");
    if (!time) return std::nullopt;
    if (n.contains(u"sec") || n.contains(u"秒") || n.contains(u"(s)") || n.contains(u"[s]"))
        return LoggerTimeForm::ElapsedSeconds;
    if (n.contains(u"min") || n.contains(u"分")) return LoggerTimeForm::ElapsedMinutes;
    return LoggerTimeForm::ElapsedSeconds;
}

struct Layout
{
    QChar delimiter;
    bool decimalComma = false;
    int start = -1; // index into the layout lines
    int fieldCount = 0;
};

// The delimiter and the first of LayoutRows sample-like rows of equal width; the widest rows win, then
// the earliest, then tab before semicolon before comma.
std::optional<Layout> findRows(const QStringList &lines)
{
    std::optional<Layout> best;
    std::vector<QStringView> fields;
    for (QChar d : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const bool decimalComma = d != u',';
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i) {
            splitFields(lines[i], d, fields);
            if (!sampleLike(fields, decimalComma, nullptr)) continue;
            const size_t width = fields.size();
            int alike = 1;
            for (int j = i + 1; j < n && alike < LayoutRows; ++j) {
                if (trimmedField(lines[j]).isEmpty()) continue;
                splitFields(lines[j], d, fields);
                if (fields.size() != width || !sampleLike(fields, decimalComma, nullptr)) break;
                ++alike;
            }
            int following = 0; // the rows that follow at all, for a file of fewer rows
            for (int j = i + 1; j < n && following < LayoutRows; ++j)
                following += !trimmedField(lines[j]).isEmpty();
            if (alike < std::min(LayoutRows, following + 1)) continue;
            const Layout l{d, decimalComma, i, static_cast<int>(width)};
            if (!best || l.fieldCount > best->fieldCount ||
                (l.fieldCount == best->fieldCount && l.start < best->start))
                best = l;
            break;
        }
    }
    return best;
}

bool anyDateOrClock(const QStringList &lines)
{
    std::vector<QStringView> fields;
    for (const QString &line : lines) {
        for (QChar d : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
            splitFields(line, d, fields);
            for (QStringView f : fields) {
                const FieldKind k = kindOf(f, d != u',');
                if (k == FieldKind::DateTime || k == FieldKind::Clock) return true;
            }
        }
    }
    return false;
}

class Reader
{
public:
    explicit Reader(LoggerData &data) : m_data(data) {}
    LoggerReadResult run(QIODevice &device);

private:
    bool decodeBlock(const QByteArray &bytes, int firstLine, QString &text);
    bool layout(const QStringList &lines, int firstLine);
    bool sample(QStringView line, int lineNo);
    bool fail(int line, const QString &what)
    {
        m_result.ok = false;
        m_result.line = line;
        m_result.error = line > 0 ? lineError(line, what) : what;
        return false;
    }

    LoggerData &m_data;
    LoggerReadResult m_result;
    enum class Encoding { Undecided, Utf8, Cp932 } m_encoding = Encoding::Undecided;
    bool m_bom = false;
    Layout m_layout;
    TimeSpec m_time;
    std::vector<int> m_valueFields;
    std::vector<QStringView> m_fields;
    double m_first = 0, m_previous = 0, m_dayOffset = 0;
    int m_previousLine = 0;
};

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
        text = QString::fromLatin1(bytes);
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

bool Reader::layout(const QStringList &lines, int firstLine)
{
    const std::optional<Layout> rows = findRows(lines);
    if (!rows) {
        if (anyDateOrClock(lines)) return fail(0, QStringLiteral("数値の列が見つかりません。"));
        return fail(0, QStringLiteral("時刻の列が見つかりません。"));
    }
    m_layout = *rows;
    const int startLine = firstLine + rows->start;
    std::vector<FieldKind> kinds;
    splitFields(lines[rows->start], rows->delimiter, m_fields);
    sampleLike(m_fields, rows->decimalComma, &kinds);

    // The nearest line above the rows names the columns when it is no sample and has two fields or more.
    QStringList names;
    for (int i = rows->start - 1; i >= 0; --i) {
        if (trimmedField(lines[i]).isEmpty()) continue;
        std::vector<QStringView> header;
        splitFields(lines[i], rows->delimiter, header);
        if (header.size() >= 2) {
            for (QStringView h : header)
                names << h.toString();
            m_data.headerLine = firstLine + i;
        }
        break;
    }
    const auto nameOf = [&names](int field) {
        return field < names.size() && !names[field].isEmpty() ? names[field]
                                                               : QStringLiteral("列 %1").arg(field + 1);
    };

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
    for (int f = 0; f < width && m_time.field < 0; ++f) {
        if (kinds[f] != FieldKind::Number || f >= names.size()) continue;
        if (const auto form = elapsedForm(names[f])) m_time = {*form, f, -1};
    }
    if (m_time.field < 0) return fail(startLine, QStringLiteral("時刻の列が見つかりません。"));
    for (int f = 0; f < width; ++f) {
        if (f == m_time.field || f == m_time.clockField || kinds[f] != FieldKind::Number) continue;
        m_valueFields.push_back(f);
        m_data.valueColumns.push_back({nameOf(f), f});
    }
    if (m_valueFields.empty()) return fail(startLine, QStringLiteral("数値の列が見つかりません。"));

    m_data.delimiter = rows->delimiter;
    m_data.firstDataLine = startLine;
    m_data.timeForm = m_time.form;
    m_data.timeName = m_time.clockField >= 0
                          ? nameOf(m_time.field) + QLatin1Char(' ') + nameOf(m_time.clockField)
                          : nameOf(m_time.field);
    m_data.values.resize(m_valueFields.size());
    return true;
}

bool Reader::sample(QStringView line, int lineNo)
{
    splitFields(line, m_layout.delimiter, m_fields);
    if (m_fields.empty()) return true; // a blank line
    const int n = static_cast<int>(m_fields.size());
    if (m_time.field >= n || m_time.clockField >= n)
        return fail(lineNo, QStringLiteral("時刻の欄がありません。"));
    const QStringView timeText = m_fields[static_cast<size_t>(m_time.field)];
    double t = 0;
    bool ok = false;
    qsizetype i = 0;
    switch (m_time.form) {
    case LoggerTimeForm::DateTime: {
        int64_t days = 0;
        double secs = 0;
        if (m_time.clockField >= 0) {
            const QStringView clock = m_fields[static_cast<size_t>(m_time.clockField)];
            qsizetype j = 0;
            ok = readDate(timeText, i, days) && i == timeText.size() && readClock(clock, j, secs) &&
                 j == clock.size();
        } else {
            ok = readDateTime(timeText, days, secs);
        }
        t = static_cast<double>(days) * 86400.0 + secs;
        break;
    }
    case LoggerTimeForm::TimeOfDay:
        ok = readClock(timeText, i, t) && i == timeText.size();
        // A clock that steps back by more than half a day has passed midnight.
        if (ok && !m_data.seconds.empty() && t + m_dayOffset < m_previous - HalfDay) m_dayOffset += 86400.0;
        t += m_dayOffset;
        break;
    case LoggerTimeForm::ElapsedSeconds:
    case LoggerTimeForm::ElapsedMinutes:
        if (const auto v = numberField(timeText, m_layout.decimalComma)) {
            ok = true;
            t = *v * (m_time.form == LoggerTimeForm::ElapsedMinutes ? 60.0 : 1.0);
        }
        break;
    }
    if (!ok) return fail(lineNo, QStringLiteral("時刻を読めません: %1").arg(timeText));
    if (m_data.seconds.empty()) {
        m_first = t;
        m_data.firstTime = t;
    } else if (!(t > m_previous)) {
        return fail(lineNo, QStringLiteral("時刻が前のデータ (%1 行目) より後になっていません: %2")
                                .arg(m_previousLine)
                                .arg(timeText));
    }
    if (m_data.seconds.size() >= MaxSamples)
        return fail(lineNo, QStringLiteral("データが多すぎます (%1 行まで読めます)。").arg(MaxSamples));
    for (size_t c = 0; c < m_valueFields.size(); ++c) {
        const int f = m_valueFields[c];
        float v = std::numeric_limits<float>::quiet_NaN();
        if (f < n && !m_fields[static_cast<size_t>(f)].isEmpty()) {
            const auto number = numberField(m_fields[static_cast<size_t>(f)], m_layout.decimalComma);
            if (!number)
                return fail(lineNo,
                            QStringLiteral("数値を読めません: %1").arg(m_fields[static_cast<size_t>(f)]));
            v = static_cast<float>(*number);
        }
        m_data.values[c].push_back(v);
    }
    m_previous = t;
    m_previousLine = lineNo;
    m_data.seconds.push_back(t - m_first);
    m_data.lines.push_back(lineNo);
    // The time parsed, so its text is plain ASCII.
    const QStringView clock =
        m_time.clockField >= 0 ? m_fields[static_cast<size_t>(m_time.clockField)] : QStringView();
    const qsizetype at = m_data.timeTexts.size();
    m_data.timeTexts.resize(at + timeText.size() + (clock.isEmpty() ? 0 : clock.size() + 1));
    char *to = m_data.timeTexts.data() + at;
    for (QChar c : timeText)
        *to++ = static_cast<char>(c.unicode());
    if (!clock.isEmpty()) {
        *to++ = ' ';
        for (QChar c : clock)
            *to++ = static_cast<char>(c.unicode());
    }
    m_data.timeTextEnds.push_back(static_cast<uint32_t>(m_data.timeTexts.size()));
    return true;
}

LoggerReadResult Reader::run(QIODevice &device)
{
    m_result.ok = true;
    const qint64 size = device.size();
    QByteArray pending;
    int lineNo = 1; // the line of the block's first line
    bool first = true;
    bool atLayout = true;
    for (;;) {
        QByteArray block = device.read(BlockBytes);
        const bool end = block.isEmpty();
        if (end && device.bytesAvailable() > 0) {
            fail(0, QStringLiteral("ファイルを読めません。"));
            return m_result;
        }
        QByteArray bytes = pending + block;
        if (first) {
            if (bytes.size() < 3 && !end) {
                pending = bytes;
                continue;
            }
            if (bytes.startsWith("\xEF\xBB\xBF")) {
                m_bom = true;
                m_encoding = Encoding::Utf8;
                bytes.remove(0, 3);
            }
            first = false;
        }
        qsizetype cut = end ? bytes.size() : bytes.lastIndexOf('\n') + 1;
        if (cut == 0 && !end) { // no line end yet
            pending = bytes;
            continue;
        }
        pending = bytes.mid(cut);
        bytes.truncate(cut);
        QString text;
        if (!decodeBlock(bytes, lineNo, text)) return m_result;
        if (text.endsWith(u'\n')) text.chop(1);
        QStringList layoutLines;
        int at = 0;
        qsizetype from = 0;
        const auto lineAt = [&text](qsizetype start, qsizetype stop) {
            QStringView l = QStringView(text).mid(start, stop - start);
            if (l.endsWith(u'\r')) l.chop(1);
            return l;
        };
        if (atLayout) {
            for (qsizetype f = 0; f <= text.size() && layoutLines.size() < LayoutLines;) {
                qsizetype nl = text.indexOf(u'\n', f);
                if (nl < 0) nl = text.size();
                layoutLines << lineAt(f, nl).toString();
                f = nl + 1;
            }
            for (int i = 0; i < std::min<int>(LoggerPreviewLines, static_cast<int>(layoutLines.size())); ++i)
                m_data.firstLines << layoutLines[i];
            if (!layout(layoutLines, lineNo)) return m_result;
            atLayout = false;
            // Room for the samples the file will hold, from the size of the rows read so far.
            const qint64 perRow =
                std::max<qint64>(8, bytes.size() / std::max<qsizetype>(1, layoutLines.size()));
            const size_t expected = std::min<size_t>(MaxSamples, static_cast<size_t>(size / perRow + 16));
            m_data.seconds.reserve(expected);
            m_data.lines.reserve(expected);
            m_data.timeTextEnds.reserve(expected);
            for (auto &v : m_data.values)
                v.reserve(expected);
            m_data.timeTexts.reserve(static_cast<qsizetype>(expected * 20));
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

} // namespace

QString LoggerData::timeText(size_t sample) const
{
    const uint32_t from = sample == 0 ? 0 : timeTextEnds[sample - 1];
    return QString::fromLatin1(timeTexts.constData() + from, timeTextEnds[sample] - from);
}

std::optional<double> LoggerSecondsOf(const LoggerData &data, QStringView text)
{
    text = trimmedField(text);
    qsizetype i = 0;
    double t = 0;
    switch (data.timeForm) {
    case LoggerTimeForm::DateTime: {
        int64_t days = 0;
        double secs = 0;
        if (!readDateTime(text, days, secs)) return std::nullopt;
        t = static_cast<double>(days) * 86400.0 + secs;
        break;
    }
    case LoggerTimeForm::TimeOfDay:
        if (!readClock(text, i, t) || i != text.size()) return std::nullopt;
        if (t < data.firstTime) t += 86400.0;
        break;
    case LoggerTimeForm::ElapsedSeconds:
    case LoggerTimeForm::ElapsedMinutes: {
        const auto v = numberField(text, data.delimiter != u',');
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
    Reader reader(data);
    LoggerReadResult result = reader.run(device);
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
    QFile f;
    if (path.isEmpty() || !OpenByDiskName(f, path, QIODevice::ReadOnly)) {
        data = LoggerData();
        LoggerReadResult r;
        const QString name = UnreadableNameReason(path);
        r.error = name.isEmpty() ? QStringLiteral("ファイルを開けません: %1").arg(path) : name;
        return r;
    }
    return ReadLoggerDevice(f, data);
}
