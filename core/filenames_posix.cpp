// SPDX-License-Identifier: GPL-3.0-or-later
// Where the names are on a Linux disk: as UTF-8 bytes, or as code page 932 bytes for files unpacked from
// a Windows archive.
#include "core/filenames.h"

#include "core/cp932.h"

#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool there(const QByteArray &name)
{
    struct stat st = {};
    return ::lstat(name.constData(), &st) == 0;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes); // (the decoding happens here)
    return !decoder.hasError();
}

// A name's bytes as text for a message: printable ASCII as it is, every other byte as "<NN>" (a
// backslash would show as a yen sign in a Japanese face).
QString escapedBytes(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f)
            text += QLatin1Char(c);
        else
            text += u'<' + QString::number(b, 16).toUpper().rightJustified(2, u'0') + u'>';
    }
    return text;
}

} // namespace

QByteArray DiskName(const QString &path)
{
    QByteArray utf8 = QFile::encodeName(path);
    // The usual case asks the disk once at most.
    if (isAscii(path) || there(utf8)) return utf8;
    QByteArray done;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) done += '/';
        const QString &part = parts[i];
        const QByteArray asUtf8 = done + part.toUtf8();
        if (isAscii(part) || there(asUtf8)) {
            done = asUtf8;
            continue;
        }
        const std::optional<QByteArray> cp932 = Cp932::encode(part);
        if (cp932 && there(done + *cp932))
            done += *cp932;
        else
            done = asUtf8;
    }
    return done;
}

bool FileIsThere(const QString &path)
{
    return !path.isEmpty() && there(DiskName(path));
}

bool OpenByDiskName(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    file.setFileName(path);
    const QByteArray disk = DiskName(path);
    if (path.isEmpty() || disk == QFile::encodeName(path)) return file.open(mode);
    int flags = O_CLOEXEC;
    if (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly))
        flags |= O_RDWR;
    else if (mode.testFlag(QIODevice::WriteOnly))
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    const int fd = ::open(disk.constData(), flags);
    if (fd < 0) return file.open(mode); // fails as the name does, with its error
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

NamesNotUtf8 NamesNotUtf8In(const QString &folder)
{
    NamesNotUtf8 names;
    const QByteArray disk = DiskName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(disk.constData()), ::closedir);
    if (!dir) return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (isUtf8(name)) continue;
        struct stat st = {};
        const bool folder = ::stat((disk + '/' + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (const auto text = Cp932::decode(name))
            (folder ? names.cp932Folders : names.cp932Files) << *text;
        else
            names.unreadable << escapedBytes(name);
    }
    names.cp932Files.sort();
    names.cp932Folders.sort();
    names.unreadable.sort();
    return names;
}
