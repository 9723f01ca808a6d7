// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Scans the longest leading decimal number of text with blanks removed. Returns the number's
// characters (ASCII) or an empty string when the text does not begin with one.
std::string leadingNumber(QStringView text, qsizetype *consumed = nullptr)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The character at i once blanks are passed; a null character at the end.
    auto peek = [&]() -> QChar {
        while (i < n && isBlank(text[i]))
            ++i;
        return i < n ? text[i] : QChar();
    };
    // Appends a sign standing at i.
    auto takeSign = [&](std::string &into) {
        const QChar c = peek();
        if (c == u'+' || c == u'-') {
            into += static_cast<char>(c.unicode());
            ++i;
        }
    };
    // Appends the ASCII digits from i on; true when there was one.
    auto takeDigits = [&](std::string &into) {
        bool any = false;
        for (QChar c; IsAsciiDigit(c = peek()); ++i) {
            into += static_cast<char>(c.unicode());
            any = true;
        }
        return any;
    };

    std::string s;
    s.reserve(32);
    std::string best;
    qsizetype bestEnd = 0;
    auto keep = [&](const std::string &number) {
        best = number;
        bestEnd = i;
    };
    takeSign(s);
    bool digits = takeDigits(s);
    if (digits) keep(s);
    if (peek() == u'.') {
        s += '.';
        ++i;
        digits = takeDigits(s) || digits;
        if (digits) keep(s);
    }
    if (digits && (peek() == u'e' || peek() == u'E')) {
        std::string e = "e";
        ++i;
        takeSign(e);
        if (takeDigits(e)) keep(s + e);
    }
    if (consumed) *consumed = bestEnd;
    return best;
}

// After from_chars reports a result out of range: true when the number is too large (overflow),
// false when it is too small (underflow, which reads as 0).
bool isOverflow(const std::string &s)
{
    const auto epos = s.find_first_of("eE");
    const std::string mant = s.substr(0, epos);
    // The exponent may hold any number of digits: saturate it instead of overflowing.
    long exp = 0;
    if (epos != std::string::npos) {
        size_t k = epos + 1;
        const bool negative = k < s.size() && s[k] == '-';
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        for (; k < s.size(); ++k)
            exp = std::min(exp * 10 + (s[k] - '0'), 1000000000L);
        if (negative) exp = -exp;
    }
    const auto dot = mant.find('.');
    const std::string intPart = mant.substr(0, dot);
    const auto firstInt = intPart.find_first_of("123456789");
    long mag = 0;
    if (firstInt != std::string::npos) {
        mag = static_cast<long>(intPart.size() - firstInt) - 1;
    } else {
        const std::string frac = dot == std::string::npos ? std::string() : mant.substr(dot + 1);
        const auto firstFrac = frac.find_first_of("123456789");
        if (firstFrac == std::string::npos) return false;
        mag = -static_cast<long>(firstFrac) - 1;
    }
    return mag + exp > 0;
}

// The value of a scanned number; nullopt when it is too large for a double.
std::optional<double> valueOf(const std::string &s)
{
    if (s.empty()) return 0.0;
    const char *b = s.data();
    if (*b == '+') ++b;
    double v = 0.0;
    auto r = std::from_chars(b, s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return isOverflow(s) ? std::nullopt : std::optional<double>(0.0);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Shortest decimal digits and exponent of |value|: value = 0.d1d2d3... x 10^(exp10 + 1).
struct Decimal
{
    std::string digits; // no leading zeros, at least one digit
    int exp10 = 0;      // exponent of the first digit
};

// The digits and exponent of a number in scientific notation ("1.2345e-05").
Decimal splitScientific(const std::string &s)
{
    Decimal d;
    const auto epos = s.find('e');
    for (char c : s.substr(0, epos))
        if (c != '.') d.digits += c;
    d.exp10 = std::stoi(s.substr(epos + 1));
    return d;
}

template <typename T> Decimal shortestDecimal(T value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return splitScientific(std::string(buf, r.ptr));
}

// Rounds the decimal to the given decimals, halves away from zero; the digits of round(|v| * 10^dec).
std::string roundedDigits(const Decimal &d, int decimals)
{
    const long p = static_cast<long>(d.exp10) + 1 + decimals; // digits that stay in the integer part
    const long len = static_cast<long>(d.digits.size());
    std::string n;
    bool up = false;
    if (p >= len) {
        n = d.digits + std::string(static_cast<size_t>(p - len), '0');
    } else if (p > 0) {
        n = d.digits.substr(0, static_cast<size_t>(p));
        up = d.digits[static_cast<size_t>(p)] >= '5';
    } else if (p == 0) {
        n = "0";
        up = d.digits[0] >= '5';
    } else {
        n = "0";
    }
    if (up) {
        long i = static_cast<long>(n.size()) - 1;
        while (i >= 0 && n[static_cast<size_t>(i)] == '9') {
            n[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            n.insert(n.begin(), '1');
        else
            ++n[static_cast<size_t>(i)];
    }
    const auto nz = n.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : n.substr(nz);
}

template <typename T> QString formatDecimalsImpl(T value, int decimals, int minInt)
{
    if (!std::isfinite(value)) return QString();
    std::string n = value == 0 ? std::string("0") : roundedDigits(shortestDecimal(value), decimals);
    const bool zero = n == "0";
    const size_t need = static_cast<size_t>(decimals + minInt);
    if (n.size() < need) n.insert(0, need - n.size(), '0');
    std::string out;
    if (value < 0 && !zero) out += '-';
    out += n.substr(0, n.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        out += '.';
        out += n.substr(n.size() - static_cast<size_t>(decimals));
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

void maskShape(Mask mask, int *decimals, int *minInt)
{
    *minInt = 1;
    switch (mask) {
    case Mask::Whole:
        *decimals = 0;
        break;
    case Mask::TwoDigit:
        *decimals = 0;
        *minInt = 2;
        break;
    case Mask::D1:
        *decimals = 1;
        break;
    case Mask::D2:
        *decimals = 2;
        break;
    case Mask::D3:
        *decimals = 3;
        break;
    }
}

} // namespace

double NumberOfText(QStringView text)
{
    return valueOf(leadingNumber(text)).value_or(0.0);
}

bool BeginsWithNumber(QStringView text)
{
    return !leadingNumber(text).empty();
}

namespace {
// The usual item of a file, an optional sign, digits and at most one point and nothing else, read at
// once; nullopt for anything else, which the full rule reads.
std::optional<double> plainDecimal(QStringView text)
{
    char buf[32];
    if (text.isEmpty() || text.size() > qsizetype(sizeof buf)) return std::nullopt;
    qsizetype i = 0;
    int n = 0;
    if (text[0] == u'-') buf[n++] = '-';
    if (text[0] == u'-' || text[0] == u'+') ++i;
    bool point = false, digit = false;
    int digits = 0, decimals = 0;
    uint64_t whole = 0; // the digits without the point
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (IsAsciiDigit(c)) {
            digit = true;
            whole = whole * 10 + (c - u'0');
            ++digits;
            decimals += point;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
        buf[n++] = static_cast<char>(c);
    }
    if (!digit) return std::nullopt;
    // Up to 15 digits the digits and the power of ten are exact doubles, and so their quotient is the
    // double nearest to the decimal, as from_chars gives it.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits <= 15) {
        const double v = static_cast<double>(whole) / powersOfTen[decimals];
        return buf[0] == '-' ? -v : v;
    }
    double v = 0;
    if (std::from_chars(buf, buf + n, v).ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}
} // namespace

std::optional<double> ParseNumber(QStringView text)
{
    if (const auto v = plainDecimal(text)) return v;
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (isBlank(c)) return std::nullopt; // blanks inside an item are not part of a number
    qsizetype used = 0;
    const std::string s = leadingNumber(t, &used);
    if (s.empty() || used != t.size()) return std::nullopt;
    return valueOf(s);
}

QString FormatMask(double value, Mask mask)
{
    int dec = 0, minInt = 1;
    maskShape(mask, &dec, &minInt);
    return formatDecimalsImpl(value, dec, minInt);
}

QString FormatMask(float value, Mask mask)
{
    int dec = 0, minInt = 1;
    maskShape(mask, &dec, &minInt);
    return formatDecimalsImpl(value, dec, minInt);
}

QString ApplyMask(const QString &text, Mask mask)
{
    const std::string s = leadingNumber(text);
    if (s.empty()) return text;
    const auto v = valueOf(s);
    if (!v) return text;
    return FormatMask(*v, mask);
}

QString HalfWidthNumberText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= u'０' && u <= u'９') || u == u'．' || u == u'－' || u == u'＋')
            c = QChar(u - (u'０' - u'0')); // the full-width forms lie 0xFEE0 above ASCII
    }
    return out;
}

QString FormatFileNumber(float value)
{
    if (!std::isfinite(value)) return QString();
    if (value == 0.0f) return QStringLiteral("0");
    Decimal d = shortestDecimal(value);
    if (d.digits.size() > 7) {
        // Seven significant digits, as a single-precision value is written.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
        d = splitScientific(buf);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    const int len = static_cast<int>(d.digits.size());
    if (d.exp10 < -4 || d.exp10 >= 7) {
        out += d.digits[0];
        if (len > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
        out += e;
    } else if (d.exp10 < 0) {
        out += "0.";
        out += std::string(static_cast<size_t>(-d.exp10 - 1), '0');
        out += d.digits;
    } else if (len <= d.exp10 + 1) {
        out += d.digits;
        out += std::string(static_cast<size_t>(d.exp10 + 1 - len), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(d.exp10 + 1));
        out += '.';
        out += d.digits.substr(static_cast<size_t>(d.exp10 + 1));
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

double NumberOfBox(const QString &text)
{
    return NumberOfText(HalfWidthNumberText(text));
}

QString LeftNumberBoxText(const QString &text, std::optional<Mask> mask)
{
    const QString ascii = HalfWidthNumberText(text);
    return mask ? ApplyMask(ascii, *mask) : ascii;
}
