// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting a text into the width of its place on a page.
#pragma once

#include <QString>

// No place on a page holds more characters than this, even at the smallest size a page draws a text
// in; a longer text (a file may hold a name of a megabyte) is measured only as far as this, since
// measuring it whole takes seconds.
inline constexpr qsizetype LongestPlacedText = 1000;

// The first length characters of the text, without the first half of a character pair at the end.
inline QString TextStart(const QString &text, qsizetype length)
{
    if (length >= text.size()) return text;
    if (length > 0 && text[length - 1].isHighSurrogate()) --length;
    return text.left(length);
}

// The text cut at its end and closed with "…", as long as widthOf finds it at most width; "…" alone
// when not even one character fits. Only the text's first LongestPlacedText characters are measured.
template <class WidthOf> QString CutToWidth(const QString &text, double width, WidthOf widthOf)
{
    const QString ellipsis = QStringLiteral("…");
    const QString measured = TextStart(text, LongestPlacedText);
    // The width grows with the characters kept: the most that fit, found by halving. A text that is
    // cut keeps at most all its measured characters but one, a longer text all of them.
    qsizetype fits = 0;
    qsizetype most = measured.size() < text.size() ? measured.size() : measured.size() - 1;
    while (fits < most) {
        const qsizetype tried = (fits + most + 1) / 2;
        if (widthOf(TextStart(measured, tried) + ellipsis) <= width)
            fits = tried;
        else
            most = tried - 1;
    }
    return fits == 0 ? ellipsis : TextStart(measured, fits) + ellipsis;
}

// The text as it is where widthOf finds it at most width, else cut with "…" (CutToWidth). A text longer
// than any place holds is cut without being measured whole.
template <class WidthOf> QString FitToWidth(const QString &text, double width, WidthOf widthOf)
{
    if (text.size() <= LongestPlacedText && widthOf(text) <= width) return text;
    return CutToWidth(text, width, widthOf);
}
