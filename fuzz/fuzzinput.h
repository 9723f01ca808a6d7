// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: the input decoded as the reader of a file decodes it, and a check
// that stops the run (libFuzzer then keeps the input).
#pragma once

#include "core/cp932.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>

inline void check(bool condition)
{
    if (!condition) std::abort();
}

inline std::optional<QString> decodedInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    return Cp932::decode(bytes);
}

// A text about to be written must be one the file can carry.
inline void checkWritable(const QString &text)
{
    check(Cp932::encode(text).has_value());
}
