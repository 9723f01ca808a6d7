// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp932.h"

#include "core/cp932table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace Cp932 {

namespace {

// Single bytes: ASCII as it is, 0xA1-0xDF the half-width katakana U+FF61-U+FF9F; 0x80, 0xA0 and
// 0xFD-0xFF are no character.
constexpr int FirstKana = 0xA1;
constexpr int LastKana = 0xDF;
constexpr char16_t FirstKanaCodePoint = 0xFF61;

// What each code point of the Basic Multilingual Plane is written as: the lead byte in the high byte, a
// single byte below 0x100; NotWritten where it has no form (no sequence of code page 932 is 0xFFFF).
constexpr uint16_t NotWritten = 0xFFFF;
using EncodeTable = std::array<uint16_t, 0x10000>;

std::unique_ptr<EncodeTable> makeEncodeTable()
{
    auto table = std::make_unique<EncodeTable>();
    table->fill(NotWritten);
    for (int b = 0; b < 0x80; ++b)
        (*table)[static_cast<size_t>(b)] = static_cast<uint16_t>(b);
    for (int b = FirstKana; b <= LastKana; ++b)
        (*table)[FirstKanaCodePoint + static_cast<size_t>(b - FirstKana)] = static_cast<uint16_t>(b);
    // The first sequence in byte order that reads as a code point writes it ...
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        const auto l = static_cast<unsigned char>(lead);
        if (!Cp932Table::IsLeadByte(l)) continue;
        for (int t = 0; t < Cp932Table::TrailCount; ++t) {
            const char16_t u = Cp932Table::DoubleByte[Cp932Table::LeadIndex(l)][t];
            if (u != 0 && (*table)[u] == NotWritten)
                (*table)[u] = static_cast<uint16_t>(lead << 8 | (Cp932Table::FirstTrail + t));
        }
    }
    // ... unless the exceptions name another (or one that never reads back as it).
    for (int i = 0; i < Cp932Table::EncodeExceptionCount; ++i)
        (*table)[Cp932Table::EncodeExceptions[i].codePoint] = Cp932Table::EncodeExceptions[i].bytes;
    return table;
}

const EncodeTable &encodeTable()
{
    static const std::unique_ptr<EncodeTable> table = makeEncodeTable();
    return *table;
}

} // namespace

std::optional<QString> decode(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // No character is more than one UTF-16 unit: the text is at most as long as the bytes.
    QString text(n, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = in[i++];
        if (b < 0x80) {
            *out++ = b;
        } else if (b >= FirstKana && b <= LastKana) {
            *out++ = static_cast<char16_t>(FirstKanaCodePoint + (b - FirstKana));
        } else {
            if (!Cp932Table::IsLeadByte(b) || i == n) return std::nullopt;
            const unsigned char trail = in[i++];
            if (trail < Cp932Table::FirstTrail || trail > Cp932Table::LastTrail) return std::nullopt;
            const char16_t u =
                Cp932Table::DoubleByte[Cp932Table::LeadIndex(b)][trail - Cp932Table::FirstTrail];
            if (u == 0) return std::nullopt;
            *out++ = u;
        }
    }
    text.truncate(out - start);
    return text;
}

std::optional<QByteArray> encode(const QString &text)
{
    if (text.isEmpty()) return QByteArray();
    const EncodeTable &table = encodeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    // A surrogate, paired or not, has no form: code page 932 has nothing beyond the Basic Multilingual
    // Plane, and the table knows no surrogate.
    for (const QChar c : text) {
        const uint16_t code = table[c.unicode()];
        if (code == NotWritten) return std::nullopt;
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

bool canEncode(const QString &text)
{
    const EncodeTable &table = encodeTable();
    return std::all_of(text.begin(), text.end(),
                       [&table](QChar c) { return table[c.unicode()] != NotWritten; });
}

} // namespace Cp932
