// Argument pieces shared by the commands of hytrace-cli.
#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>

// The method after "--default-method" at args[i] ("0" or "1"); moves i onto it. nullopt when missing
// or not a method.
inline std::optional<int16_t> TakeDefaultMethod(const QStringList &args, int &i)
{
    if (i + 1 >= args.size() || (args[i + 1] != u"0" && args[i + 1] != u"1")) return std::nullopt;
    return static_cast<int16_t>(args[++i].toInt());
}
