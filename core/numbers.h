// SPDX-License-Identifier: GPL-3.0-or-later
// The number of a text, the display masks and the plain number form of the files.
//
// The number of a text: blanks anywhere are ignored and the longest leading decimal number
// (sign, digits, one ".", optional exponent) is taken; a text that does not begin with a number gives 0.
//
// A mask rounds the decimal form a person reads (a single-precision value its own shortest form)
// to the shown decimals, halves away from zero, with at least the shown digits before the point.
#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

enum class Mask {
    Whole,    // "0"
    TwoDigit, // "00"
    D1,       // "0.0"
    D2,       // "0.00"
    D3,       // "0.000"
};

// The ASCII digits "0" to "9", the digits every reader of the program takes; full-width and other
// digits are not among them.
inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
// Where the run of ASCII digits that begins at from ends, after at most maxDigits of them.
inline qsizetype AsciiDigitsEnd(QStringView text, qsizetype from,
                                qsizetype maxDigits = std::numeric_limits<qsizetype>::max())
{
    qsizetype i = from;
    while (i < text.size() && i - from < maxDigits && IsAsciiDigit(text[i]))
        ++i;
    return i;
}

// The number of a text; 0 for a text that does not begin with a number or whose number does not fit
// a double.
double NumberOfText(QStringView text);

// True when the text, blanks ignored, begins with a decimal number.
bool BeginsWithNumber(QStringView text);

// The whole text, blanks around it ignored, spelled as one decimal number; nullopt otherwise. The empty
// text is not a number here.
std::optional<double> ParseNumber(QStringView text);

// The value with the mask; an empty text for a value that is not finite.
QString FormatMask(double value, Mask mask);
QString FormatMask(float value, Mask mask);

// A box's text rewritten with the mask when it reads as a number; an empty text, one that does not
// begin with a number, or one whose number is not finite, is returned unchanged.
QString ApplyMask(const QString &text, Mask mask);

// A number box's text as a Japanese input method types it, read as the person meant it: the full-width
// digits "０" to "９", "．", "－" and "＋" become their ASCII counterparts; every other character stays.
QString HalfWidthNumberText(const QString &text);
// The number of a number box's text: its full-width number characters read as ASCII.
double NumberOfBox(const QString &text);
// The text a number box shows once it is left: the full-width number characters in ASCII, then the
// mask, when the box has one (a text that is not a number keeps its other characters).
QString LeftNumberBoxText(const QString &text, std::optional<Mask> mask);

// The plain number form of the comma files: "." as decimal point, "-" when negative, no blanks, whole
// values without a point, at most seven significant digits, no trailing zeros, and exponent form such as
// 1E-05 for magnitudes below 0.0001 or from 10 000 000 on. Empty for a value that is not finite.
QString FormatFileNumber(float value);

// Half-to-even rounding of a double to a whole number, as the settings file reads its numbers.
double RoundHalfEven(double value);
