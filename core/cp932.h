// SPDX-License-Identifier: GPL-3.0-or-later
// The one converter between Unicode text and code page 932 (Windows Japanese), the code page of
// every file Hytrace reads or writes. Backed by glibc's iconv "CP932" module, which maps exactly
// as Windows does; an unmappable character or an invalid byte sequence is an error, never replaced.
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
