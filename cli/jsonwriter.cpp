#include "jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr double ExactWholeLimit = 9007199254740992.0; // 2^53

// The significant digits (without the point) and the exponent of to_chars' scientific form.
int splitScientific(const char *begin, const char *end, char *digits, int room, int *exponent)
{
    const char *p = begin + (*begin == '-' ? 1 : 0);
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && count < room) digits[count++] = *p;
    // "e+05", "e-123"
    const bool negative = p + 1 < end && p[1] == '-';
    int e = 0;
    for (p += 2; p < end; ++p)
        e = e * 10 + (*p - '0');
    *exponent = negative ? -e : e;
    return count;
}

} // namespace

void JsonObjectWriter::member(const char *key, const char *json, size_t size)
{
    m_members.push_back({key, m_values.size(), size});
    m_values.append(json, size);
}

void JsonObjectWriter::add(const char *key, const QString &text)
{
    member(key, string(text));
}

void JsonObjectWriter::add(const char *key, bool value)
{
    if (value)
        member(key, "true", 4);
    else
        member(key, "false", 5);
}

void JsonObjectWriter::add(const char *key, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    member(key, digits, size_t(end - digits));
}

void JsonObjectWriter::addNumber(const char *key, double value)
{
    member(key, number(value));
}

void JsonObjectWriter::addRounded(const char *key, double value)
{
    const size_t start = m_values.size();
    appendRounded(m_values, value);
    m_members.push_back({key, start, m_values.size() - start});
}

void JsonObjectWriter::addNull(const char *key)
{
    member(key, "null", 4);
}

void JsonObjectWriter::addJson(const char *key, const QByteArray &json)
{
    member(key, json);
}

void JsonObjectWriter::addJson(const char *key, const std::string &json)
{
    member(key, json.data(), json.size());
}

QByteArray JsonObjectWriter::take()
{
    std::string out;
    takeInto(out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

void JsonObjectWriter::takeInto(std::string &out)
{
    // QJsonObject keeps its members in the order of their keys (all of ours are ASCII).
    const auto before = [](const Member &a, const Member &b) { return std::strcmp(a.key, b.key) < 0; };
    if (!std::is_sorted(m_members.begin(), m_members.end(), before))
        std::stable_sort(m_members.begin(), m_members.end(), before);
    out.reserve(out.size() + m_values.size() + m_members.size() * 24 + 2);
    out += '{';
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += m_members[i].key;
        out += "\":";
        out.append(m_values, m_members[i].start, m_members[i].size);
    }
    out += '}';
    m_members.clear();
    m_values.clear();
}

QByteArray JsonObjectWriter::string(const QString &text)
{
    // Control characters and lone surrogates are rare: Qt's own writer spells those.
    bool plain = true;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate()) {
            plain = false;
            break;
        }
    }
    if (!plain) {
        const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return a.mid(1, a.size() - 2);
    }
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray JsonObjectWriter::number(double value)
{
    if (!std::isfinite(value)) return QByteArrayLiteral("null");
    // A whole number that a 64-bit integer holds exactly is kept as one, as QJsonValue does.
    if (std::trunc(value) == value && std::fabs(value) <= ExactWholeLimit)
        return QByteArray::number(static_cast<qint64>(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray JsonObjectWriter::rounded(double value)
{
    std::string out;
    appendRounded(out, value);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

void JsonObjectWriter::appendRounded(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    // Nine digits d.dddddddd and the exponent, a half rounded away from zero as QString::number(value,
    // 'g', 9) rounds it, from the shortest form S of the value. S with up to nine digits is the answer
    // itself. S with more digits decides the rounding as the value does: a ten-digit decimal between
    // the value and S would be a shorter form, so none is. Only an S of ten digits ending in 5 is
    // looked at again, as the value may be exactly that half or lie either side of it.
    char buf[64];
    const char *end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const bool negative = buf[0] == '-';
    char shortest[17];
    int exponent = 0;
    const int length = splitScientific(buf, end, shortest, 17, &exponent);
    char digits[9];
    std::memset(digits, '0', sizeof digits);
    std::memcpy(digits, shortest, static_cast<size_t>(std::min(length, 9)));
    bool up = length > 9 && shortest[9] >= '5';
    if (length == 10 && shortest[9] == '5') {
        const char *exact =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 29).ptr;
        char thirty[30];
        splitScientific(buf, exact, thirty, 30, &exponent);
        std::memcpy(digits, thirty, sizeof digits);
        up = thirty[9] >= '5';
    }
    if (up) {
        int i = 8;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1'; // 9.99999999|5 becomes 1.00000000 of the next power of ten
            ++exponent;
        }
    }
    int n = 9;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const int decpt = exponent + 1; // digits before the decimal point
    // QJsonValue keeps exact whole numbers as integers: every digit written out.
    bool whole = decpt >= n && decpt <= 16;
    if (whole && decpt == 16) whole = std::memcmp(digits, "900719925", 9) <= 0; // 2^53 = 9007199254740992
    // Otherwise the shorter of the decimal and the exponent form, the decimal one on a tie, as
    // QByteArray::number(value, 'g', QLocale::FloatingPointShortest) writes it.
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int exponentLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int decimalLength = decpt <= 0 ? 2 - decpt + n : (decpt < n ? n + 1 : decpt);
    if (negative) out += '-';
    if (whole || decimalLength <= exponentLength) {
        if (decpt <= 0) {
            out += "0.";
            out.append(static_cast<size_t>(-decpt), '0');
            out.append(digits, static_cast<size_t>(n));
        } else if (decpt < n) {
            out.append(digits, static_cast<size_t>(decpt));
            out += '.';
            out.append(digits + decpt, static_cast<size_t>(n - decpt));
        } else {
            out.append(digits, static_cast<size_t>(n));
            out.append(static_cast<size_t>(decpt - n), '0');
        }
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(n - 1));
        }
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        char e[4];
        out.append(e, static_cast<size_t>(std::to_chars(e, e + sizeof e, magnitude).ptr - e));
    }
}
