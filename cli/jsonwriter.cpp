// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// The nine significant digits of |value| (finite, not zero) and the exponent of the first, a half
// rounded away from zero as QString::number(value, 'g', 9) rounds it.
void nineDigitsExact(double value, char *digits, int *exponent)
{
    // From the shortest form S of the value: S with up to nine digits is the answer itself. S with more
    // digits decides the rounding as the value does: a ten-digit decimal between the value and S would be a
    // shorter form, so none is. Only an S of ten digits ending in 5 is looked at again, as the value may be
    // exactly that half or lie either side of it.
    char buf[64];
    const char *end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    char shortest[17];
    const int length = splitScientific(buf, end, shortest, 17, exponent);
    std::memset(digits, '0', 9);
    std::memcpy(digits, shortest, static_cast<size_t>(std::min(length, 9)));
    bool up = length > 9 && shortest[9] >= '5';
    if (length == 10 && shortest[9] == '5') {
        const char *exact =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 29).ptr;
        char thirty[30];
        splitScientific(buf, exact, thirty, 30, exponent);
        std::memcpy(digits, thirty, 9);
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
            ++*exponent;
        }
    }
}

// The same from one product in extended precision, where it decides: |value| times a power of ten
// that the 64-bit significand holds exactly (10^0 .. 10^27) lies in [1e8, 1e9) with an error below
// 1e-10, so its integer part and fraction give the digits unless the fraction is within 1e-9 of a
// half. False, with nothing decided, for those and for values out of the powers' reach.
bool nineDigitsFast(double value, char *digits, int *exponent)
{
    if constexpr (std::numeric_limits<long double>::digits < 64) return false;
    static constexpr long double powers[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
        1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    const long double a = std::fabs(static_cast<long double>(value));
    // floor(log10 |value|) or one less, from the binary exponent.
    int e = static_cast<int>(std::floor(std::ilogb(value) * 0.30102999566398120));
    long double scaled = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = 8 - e;
        if (k < -27 || k > 27) return false;
        scaled = k >= 0 ? a * powers[k] : a / powers[-k];
        if (scaled < 1e9L) break;
        ++e;
    }
    if (scaled < 1e8L || scaled >= 1e9L) return false;
    const long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5L) < 1e-9L) return false;
    auto n = static_cast<uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
    if (n == 1000000000) { // 9.99999999|5 and more become 1.00000000 of the next power of ten
        n = 100000000;
        ++e;
    }
    for (int i = 8; i >= 0; --i, n /= 10)
        digits[i] = static_cast<char>('0' + n % 10);
    *exponent = e;
    return true;
}

} // namespace

void JsonObjectWriter::member(const char *key, const char *json, size_t size)
{
    m_members.push_back({key, std::strlen(key), m_values.size(), size});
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
    m_members.push_back({key, std::strlen(key), start, m_values.size() - start});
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
    // Written into its room at once: '{', '"' key '":' value for each member, commas between, '}'.
    size_t size = m_members.empty() ? 2 : m_members.size() + 1;
    for (const Member &m : m_members)
        size += m.keyLength + 3 + m.size;
    const size_t at = out.size();
    out.resize(at + size);
    char *p = out.data() + at;
    *p++ = '{';
    for (size_t i = 0; i < m_members.size(); ++i) {
        const Member &m = m_members[i];
        if (i > 0) *p++ = ',';
        *p++ = '"';
        std::memcpy(p, m.key, m.keyLength);
        p += m.keyLength;
        *p++ = '"';
        *p++ = ':';
        std::memcpy(p, m_values.data() + m.start, m.size);
        p += m.size;
    }
    *p = '}';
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
    const bool negative = std::signbit(value);
    char digits[9];
    int exponent = 0;
    if (!nineDigitsFast(value, digits, &exponent)) nineDigitsExact(value, digits, &exponent);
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
