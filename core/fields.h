// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of the comma-separated files (test data, stratum, item list, list selection).
//
// Items are separated by commas (or the separator given) and line ends; blanks before an item are
// skipped. An item that begins with a double quote runs to the next double quote, separators and line
// breaks included, and the rest of its line up to the next separator or line end is skipped; any other
// item runs to the next separator or line end, its trailing blanks dropped. Empty lines between items
// are skipped. A tab that is the separator is no blank.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

class FieldReader
{
public:
    explicit FieldReader(const QString &text, QChar separator = u',') : m_text(text), m_separator(separator)
    {
    }

    // True when only blanks and line ends are left.
    bool atEnd() const;

    // The next item as text (quotes removed); nullopt at the end of the text or when a quoted item
    // has no closing quote.
    std::optional<QString> nextText();

    // The next item as a number: it must spell one decimal number; an empty item reads as 0.
    // nullopt at the end, or for an item that does not spell a number.
    std::optional<double> nextNumber();

    // The next item as a whole number in [min, max]; nullopt otherwise.
    std::optional<int> nextWhole(int min, int max);

private:
    // The next item where it stands in the text (quotes removed); nullopt as for nextText().
    std::optional<QStringView> nextItem();
    void skipBlanksAndLineEnds();
    void skipSeparator();
    bool isBlank(QChar c) const { return (c == u' ' || c == u'\t') && c != m_separator; }

    QString m_text;
    QChar m_separator;
    qsizetype m_position = 0;
};
