// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the code page 932 codec (core/cp932.cpp), generated once from glibc's "CP932" by
// scripts/cp932-table.cpp and kept in core/cp932table.cpp.
#pragma once

#include <cstdint>

namespace Cp932Table {

// Two-byte characters: a lead byte 0x81-0x9F or 0xE0-0xFC, then a trail byte 0x40-0xFC.
inline constexpr int LeadCount = 60;
inline constexpr int FirstTrail = 0x40;
inline constexpr int LastTrail = 0xFC;
inline constexpr int TrailCount = LastTrail - FirstTrail + 1;

constexpr bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The row of a lead byte in DoubleByte.
constexpr int LeadIndex(unsigned char lead)
{
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

// The code point each two-byte sequence reads as; 0 where none does.
extern const char16_t DoubleByte[LeadCount][TrailCount];

// The code points whose written form is not the first sequence (in byte order) that reads as them.
struct EncodeException
{
    char16_t codePoint;
    uint16_t bytes; // the lead byte in the high byte; a single byte below 0x100
};
extern const EncodeException EncodeExceptions[];
extern const int EncodeExceptionCount;

} // namespace Cp932Table
