// SPDX-License-Identifier: GPL-3.0-or-later
// Where the names are on a Windows disk: every name is Unicode there, as the program holds it, so each
// file goes by its own name and no name is left out of a folder's list.
#include "core/filenames.h"

#include <QFileInfo>

QByteArray DiskName(const QString &path)
{
    return QFile::encodeName(path);
}

bool FileIsThere(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

bool OpenByDiskName(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    file.setFileName(path);
    return file.open(mode);
}

NamesNotUtf8 NamesNotUtf8In(const QString &)
{
    return NamesNotUtf8();
}
