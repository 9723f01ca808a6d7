#include "fields.h"

#include "numbers.h"

#include <cmath>

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
} // namespace

void FieldReader::skipBlanksAndLineEnds()
{
    while (pos_ < text_.size() && (isBlank(text_.at(pos_)) || isLineEnd(text_.at(pos_))))
        ++pos_;
}

bool FieldReader::atEnd() const
{
    qsizetype p = pos_;
    while (p < text_.size() && (isBlank(text_.at(p)) || isLineEnd(text_.at(p))))
        ++p;
    return p >= text_.size();
}

// After an item: skip to and over the comma or the line end that ends it.
void FieldReader::skipSeparator()
{
    while (pos_ < text_.size() && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_)))
        ++pos_;
    if (pos_ < text_.size() && text_.at(pos_) == u',') {
        ++pos_;
        return;
    }
    while (pos_ < text_.size() && isLineEnd(text_.at(pos_)))
        ++pos_;
}

std::optional<QStringView> FieldReader::nextItem()
{
    skipBlanksAndLineEnds();
    if (pos_ >= text_.size())
        return std::nullopt;
    QStringView item;
    if (text_.at(pos_) == u'"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        if (close < 0)
            return std::nullopt;
        item = QStringView(text_).mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_)))
            ++pos_;
        item = QStringView(text_).mid(start, pos_ - start);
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
    // A comma right here is an empty item, which reads as 0.
    qsizetype p = pos_;
    while (p < text_.size() && isBlank(text_.at(p)))
        ++p;
    if (p < text_.size() && text_.at(p) == u',') {
        pos_ = p + 1;
        return 0.0;
    }
    // The item is read where it stands in the text, not copied out of it.
    const std::optional<QStringView> item = nextItem();
    if (!item)
        return std::nullopt;
    if (const std::optional<double> v = ParseNumber(*item))
        return v;
    // An item of blanks reads as 0 (ParseNumber takes no item without a digit).
    if (item->trimmed().isEmpty())
        return 0.0;
    return std::nullopt;
}

std::optional<int> FieldReader::nextWhole(int min, int max)
{
    auto v = nextNumber();
    if (!v || *v != std::floor(*v) || *v < min || *v > max)
        return std::nullopt;
    return static_cast<int>(*v);
}
