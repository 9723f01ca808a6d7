// SPDX-License-Identifier: GPL-3.0-or-later
// The one converter between Unicode text and code page 932 (Windows Japanese), the code page of
// every file Hytrace reads or writes. Table-driven, the same on every system: the tables were made
// from glibc's "CP932", which maps as Windows does and also writes a few characters that only read
// back as their Windows forms (U+301C WAVE DASH as 0x8160, U+2212 MINUS SIGN as 0x817C, U+00A5 as
// 0x5C). An unmappable character or an invalid byte sequence is an error, never replaced.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Cp932 {

// Decodes bytes; nullopt when they are not valid code page 932.
std::optional<QString> decode(const QByteArray &bytes);

// Encodes text; nullopt when a character has no code page 932 form.
std::optional<QByteArray> encode(const QString &text);

// True when every character of text has a code page 932 form.
bool canEncode(const QString &text);

} // namespace Cp932
