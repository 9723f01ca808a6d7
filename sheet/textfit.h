// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting a text into the width of its place on a page.
#pragma once

#include <QString>

// The text cut at its end and closed with "…", as long as widthOf finds it at most width; "…" alone
// when not even one character fits.
template <class WidthOf> QString CutToWidth(const QString &text, double width, WidthOf widthOf)
{
    const QString ellipsis = QStringLiteral("…");
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString shorter = text.left(n) + ellipsis;
        if (widthOf(shorter) <= width) return shorter;
    }
    return ellipsis;
}
