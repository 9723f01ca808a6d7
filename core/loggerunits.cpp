// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggerunits.h"

#include <array>

namespace {

struct UnitEntry
{
    LoggerUnit unit;
    const char16_t *name;
    double metresOfWater;
};

constexpr std::array<UnitEntry, 15> Units = {{
    {LoggerUnit::Unknown, u"", 1.0},
    {LoggerUnit::Metre, u"m", 1.0},
    {LoggerUnit::Centimetre, u"cm", 0.01},
    {LoggerUnit::Millimetre, u"mm", 0.001},
    {LoggerUnit::Foot, u"ft", 0.3048},
    {LoggerUnit::Inch, u"in", 0.0254},
    {LoggerUnit::Kilopascal, u"kPa", 1.0 / KpaPerMetreOfWater},
    {LoggerUnit::Pascal, u"Pa", 0.001 / KpaPerMetreOfWater},
    {LoggerUnit::Hectopascal, u"hPa", 0.1 / KpaPerMetreOfWater},
    {LoggerUnit::Bar, u"bar", 100.0 / KpaPerMetreOfWater},
    {LoggerUnit::Millibar, u"mbar", 0.1 / KpaPerMetreOfWater},
    {LoggerUnit::Psi, u"psi", KpaPerPsi / KpaPerMetreOfWater},
    {LoggerUnit::MetreOfWater, u"mH2O", 1.0},
    {LoggerUnit::CentimetreOfWater, u"cmH2O", 0.01},
    {LoggerUnit::InchOfWater, u"inH2O", 0.0254},
}};

// The spellings of each unit, lower case, blanks and the subscript two taken out.
struct Spelling
{
    const char16_t *text;
    LoggerUnit unit;
    bool absolute = false;
    bool gauge = false;
};

constexpr Spelling Spellings[] = {
    {u"m", LoggerUnit::Metre},
    {u"meter", LoggerUnit::Metre},
    {u"meters", LoggerUnit::Metre},
    {u"metre", LoggerUnit::Metre},
    {u"metres", LoggerUnit::Metre},
    {u"ｍ", LoggerUnit::Metre},
    {u"メートル", LoggerUnit::Metre},
    {u"cm", LoggerUnit::Centimetre},
    {u"centimeters", LoggerUnit::Centimetre},
    {u"centimetres", LoggerUnit::Centimetre},
    {u"㎝", LoggerUnit::Centimetre},
    {u"mm", LoggerUnit::Millimetre},
    {u"millimeters", LoggerUnit::Millimetre},
    {u"ft", LoggerUnit::Foot},
    {u"feet", LoggerUnit::Foot},
    {u"foot", LoggerUnit::Foot},
    {u"in", LoggerUnit::Inch},
    {u"inch", LoggerUnit::Inch},
    {u"inches", LoggerUnit::Inch},
    {u"kpa", LoggerUnit::Kilopascal},
    {u"kpaa", LoggerUnit::Kilopascal, true},
    {u"kpag", LoggerUnit::Kilopascal, false, true},
    {u"pa", LoggerUnit::Pascal},
    {u"hpa", LoggerUnit::Hectopascal},
    {u"bar", LoggerUnit::Bar},
    {u"mbar", LoggerUnit::Millibar},
    {u"millibar", LoggerUnit::Millibar},
    {u"mb", LoggerUnit::Millibar},
    {u"psi", LoggerUnit::Psi},
    {u"psia", LoggerUnit::Psi, true},
    {u"psig", LoggerUnit::Psi, false, true},
    {u"mh2o", LoggerUnit::MetreOfWater},
    {u"mwc", LoggerUnit::MetreOfWater},
    {u"mwater", LoggerUnit::MetreOfWater},
    {u"cmh2o", LoggerUnit::CentimetreOfWater},
    {u"cmwc", LoggerUnit::CentimetreOfWater},
    {u"inh2o", LoggerUnit::InchOfWater},
};

const UnitEntry &entry(LoggerUnit unit)
{
    for (const UnitEntry &e : Units)
        if (e.unit == unit) return e;
    return Units[0];
}

// The text lower case without blanks, the subscript two as a plain 2.
QString folded(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace()) continue;
        s += c == QChar(0x2082) ? QChar(u'2') : c.toLower();
    }
    return s;
}

bool containsAny(const QString &n, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (n.contains(QStringView(w))) return true;
    return false;
}

// Whether the word stands in the text on its own (not inside a longer word of letters).
bool hasWord(const QString &n, QStringView word)
{
    for (qsizetype at = n.indexOf(word); at >= 0; at = n.indexOf(word, at + 1)) {
        const bool before = at == 0 || !n[at - 1].isLetter();
        const qsizetype end = at + word.size();
        const bool after = end >= n.size() || !n[end].isLetter();
        if (before && after) return true;
    }
    return false;
}

} // namespace

double MetresOfWaterPer(LoggerUnit unit)
{
    return entry(unit).metresOfWater;
}

bool IsPressureUnit(LoggerUnit unit)
{
    switch (unit) {
    case LoggerUnit::Kilopascal:
    case LoggerUnit::Pascal:
    case LoggerUnit::Hectopascal:
    case LoggerUnit::Bar:
    case LoggerUnit::Millibar:
    case LoggerUnit::Psi:
        return true;
    default:
        return false;
    }
}

bool IsWaterColumnUnit(LoggerUnit unit)
{
    return unit == LoggerUnit::MetreOfWater || unit == LoggerUnit::CentimetreOfWater ||
           unit == LoggerUnit::InchOfWater;
}

QString UnitName(LoggerUnit unit)
{
    return QString::fromUtf16(entry(unit).name);
}

std::optional<UnitOfText> ParseUnit(QStringView text)
{
    const QString f = folded(text);
    if (f.isEmpty()) return std::nullopt;
    for (const Spelling &s : Spellings)
        if (f == QStringView(s.text)) return UnitOfText{s.unit, s.absolute, s.gauge};
    return std::nullopt;
}

std::optional<UnitOfText> UnitInName(QStringView name)
{
    // In brackets: every bracketed part in turn ("Abs Pres, kPa (LGR S/N: 1)" has a part that is none).
    for (const auto &[open, close] :
         {std::pair(u'(', u')'), std::pair(u'[', u']'), std::pair(u'（', u'）')}) {
        for (qsizetype at = name.indexOf(QChar(open)); at >= 0; at = name.indexOf(QChar(open), at + 1)) {
            const qsizetype end = name.indexOf(QChar(close), at + 1);
            if (end < 0) break;
            if (const auto u = ParseUnit(name.mid(at + 1, end - at - 1))) return u;
        }
    }
    // After a comma, up to a bracket.
    if (const qsizetype comma = name.indexOf(u','); comma >= 0) {
        QStringView rest = name.mid(comma + 1);
        if (const qsizetype bracket = rest.indexOf(u'('); bracket >= 0) rest = rest.left(bracket);
        if (const auto u = ParseUnit(rest)) return u;
    }
    // The last of two words or more.
    QStringView trimmed = name.trimmed();
    if (const qsizetype blank = trimmed.lastIndexOf(u' '); blank > 0)
        if (const auto u = ParseUnit(trimmed.mid(blank + 1))) return u;
    return std::nullopt;
}

LoggerMeasure MeasureOfName(QStringView name, bool solinst)
{
    const QString n = name.trimmed().toString().toLower();
    if (n == u"#" || n == u"no" || n == u"no." || n == u"番号" || n == u"record" || n == u"rec" ||
        n == u"レコード" || n == u"id")
        return LoggerMeasure::Record;
    if (n == u"ms" || n == u"msec" || n == u"100 ms" || n == u"millisec" || n == u"ミリ秒")
        return LoggerMeasure::SubSecond;
    if (containsAny(n, {u"elapsed", u"経過"})) return LoggerMeasure::Elapsed;
    if (containsAny(n, {u"temp", u"温", u"℃", u"°c", u"deg c", u"(c)", u"[c]"}))
        return LoggerMeasure::Temperature;
    if (containsAny(n, {u"conductiv", u"電気伝導", u"導電", u"s/cm"}) || hasWord(n, u"cond") ||
        hasWord(n, u"spc") || hasWord(n, u"ec"))
        return LoggerMeasure::Conductivity;
    if (containsAny(n, {u"batt", u"電池", u"電圧", u"volt"})) return LoggerMeasure::Battery;
    if (containsAny(n, {u"depth to water", u"dtw", u"water level", u"水位", u"gl-"}))
        return LoggerMeasure::Level;
    if (containsAny(n, {u"pres", u"圧"})) return LoggerMeasure::Pressure;
    if (containsAny(n, {u"head", u"水頭", u"water column", u"水深", u"depth"})) return LoggerMeasure::Head;
    if (hasWord(n, u"level")) return solinst ? LoggerMeasure::Head : LoggerMeasure::Level;
    if (const auto u = UnitInName(name)) {
        if (IsPressureUnit(u->unit)) return LoggerMeasure::Pressure;
        if (IsWaterColumnUnit(u->unit)) return LoggerMeasure::Head;
    }
    return LoggerMeasure::Unknown;
}

bool IsWaterMeasure(LoggerMeasure measure)
{
    return measure == LoggerMeasure::Level || measure == LoggerMeasure::Head ||
           measure == LoggerMeasure::Pressure;
}

bool NameSaysAbsolute(QStringView name)
{
    const QString n = name.toString().toLower();
    if (n.contains(u"絶対")) return true;
    if (hasWord(n, u"abs") || hasWord(n, u"absolute") || hasWord(n, u"psia") || hasWord(n, u"kpaa"))
        return true;
    return false;
}

double SubSecondFactor(QStringView name)
{
    return name.trimmed().startsWith(u"100") ? 0.1 : 0.001;
}
