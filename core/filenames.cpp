// SPDX-License-Identifier: GPL-3.0-or-later
// The names as text, the same on every system, and the kind of the file a name leads to, as the
// platform layer tells it; where they are on the disk: filenames_posix.cpp (Linux, where a name may be
// code page 932 bytes) and filenames_windows.cpp (Windows, where every name is Unicode).
#include "core/filenames.h"

#include "core/cp932.h"
#include "core/platform.h"

#include <QStringDecoder>
#include <optional>

namespace {

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace

QString TextOfDiskName(const QByteArray &bytes)
{
    if (const auto text = utf8Text(bytes)) return *text;
    QStringList parts;
    for (const QByteArray &part : bytes.split('/')) {
        if (const auto text = utf8Text(part))
            parts << *text;
        else if (const auto cp932 = Cp932::decode(part))
            parts << *cp932;
        else
            parts << QString::fromUtf8(part); // the bytes it cannot read become U+FFFD
    }
    return parts.join(u'/');
}

QStringList CommandArguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << TextOfDiskName(QByteArray(argv[i]));
    return args;
}

bool IsFileOnDisk(const QString &path)
{
    const auto facts = Platform::FactsOf(path);
    return facts && facts->kind == Platform::FileKind::Regular;
}

bool NameIsUnreadable(const QString &name)
{
    return name.contains(QChar::ReplacementCharacter);
}

QString UnreadableNameReason(const QString &path)
{
    if (!NameIsUnreadable(path)) return QString();
    return QStringLiteral(
               "ファイル名が UTF-8 でもシフトJIS(コードページ932)でもないため、その名前のファイルを"
               "開けません: %1")
        .arg(path);
}
