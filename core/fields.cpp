// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fields.h"

#include "core/numbers.h"

#include <cmath>

namespace {
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
} // namespace

void FieldReader::skipBlanksAndLineEnds()
{
    while (m_position < m_text.size() && (isBlank(m_text.at(m_position)) || isLineEnd(m_text.at(m_position))))
        ++m_position;
}

bool FieldReader::atEnd() const
{
    qsizetype p = m_position;
    while (p < m_text.size() && (isBlank(m_text.at(p)) || isLineEnd(m_text.at(p))))
        ++p;
    return p >= m_text.size();
}

// After an item: skip to and over the separator or the line end that ends it.
void FieldReader::skipSeparator()
{
    while (m_position < m_text.size() && m_text.at(m_position) != m_separator &&
           !isLineEnd(m_text.at(m_position)))
        ++m_position;
    if (m_position < m_text.size() && m_text.at(m_position) == m_separator) {
        ++m_position;
        return;
    }
    while (m_position < m_text.size() && isLineEnd(m_text.at(m_position)))
        ++m_position;
}

std::optional<QStringView> FieldReader::nextItem()
{
    skipBlanksAndLineEnds();
    if (m_position >= m_text.size()) return std::nullopt;
    QStringView item;
    if (m_text.at(m_position) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', m_position + 1);
        if (close < 0) return std::nullopt;
        item = QStringView(m_text).mid(m_position + 1, close - m_position - 1);
        m_position = close + 1;
    } else {
        const qsizetype start = m_position;
        while (m_position < m_text.size() && m_text.at(m_position) != m_separator &&
               !isLineEnd(m_text.at(m_position)))
            ++m_position;
        item = QStringView(m_text).mid(start, m_position - start);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
    }
    skipSeparator();
    return item;
}

std::optional<QString> FieldReader::nextText()
{
    const std::optional<QStringView> item = nextItem();
    if (!item) return std::nullopt;
    return item->toString();
}

std::optional<double> FieldReader::nextNumber()
{
    // A separator right here is an empty item, which reads as 0.
    qsizetype p = m_position;
    while (p < m_text.size() && isBlank(m_text.at(p)))
        ++p;
    if (p < m_text.size() && m_text.at(p) == m_separator) {
        m_position = p + 1;
        return 0.0;
    }
    // The item is read where it stands in the text, not copied out of it.
    const std::optional<QStringView> item = nextItem();
    if (!item) return std::nullopt;
    if (const std::optional<double> v = ParseNumber(*item)) return v;
    // An item of blanks reads as 0 (ParseNumber takes no item without a digit).
    if (item->trimmed().isEmpty()) return 0.0;
    return std::nullopt;
}

std::optional<int> FieldReader::nextWhole(int min, int max)
{
    auto v = nextNumber();
    if (!v || *v != std::floor(*v) || *v < min || *v > max) return std::nullopt;
    return static_cast<int>(*v);
}
