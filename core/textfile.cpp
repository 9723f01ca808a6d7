// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/textfile.h"

#include "core/cp932.h"
#include "core/filenames.h"
#include "core/platform.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <optional>

namespace {
void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

// Why a file could not be written, in words the user can act on; the system's own text where the cause
// is none of the usual ones.
QString reasonOf(const QString &path, const QFileDevice &f)
{
    // A link is written through: the folder that counts is that of the file it points to.
    const QFileInfo link(path);
    const QFileInfo file(link.isSymLink() ? link.symLinkTarget() : path);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir()) return QStringLiteral("保存先のフォルダがありません: %1").arg(folder);
    if (f.error() == QFileDevice::ResourceError) return QStringLiteral("ディスクの空き容量が足りません。");
    if (QStorageInfo(folder).isReadOnly())
        return QStringLiteral("保存先のフォルダは読み取り専用です: %1").arg(folder);
    if (f.error() == QFileDevice::RenameError || (file.exists() && !file.isWritable()))
        return QStringLiteral("元のファイルを置き換えられません (書き換えが禁止されているか、使用中です)。");
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("保存先のフォルダに書き込む権限がありません: %1").arg(folder);
    return f.errorString();
}
} // namespace

bool ReadCp932File(const QString &path, QString *text, QString *error)
{
    QFile f;
    if (path.isEmpty() || !OpenByDiskName(f, path, QIODevice::ReadOnly)) {
        const QString name = UnreadableNameReason(path);
        setError(error, name.isEmpty() ? QStringLiteral("ファイルを開けません: %1").arg(path) : name);
        return false;
    }
    const qint64 size = f.size();
    if (size > MaxTextFileBytes) {
        setError(error, QStringLiteral("ファイルが大きすぎます: %1").arg(path));
        return false;
    }
    // Asked for what the file holds, not for the cap at once: a buffer of the cap for every file read
    // cost more than the reading itself. A file of no known size (a pipe) is read a piece at a time.
    QByteArray bytes;
    const qint64 piece = size > 0 ? size + 1 : 64 * 1024;
    while (bytes.size() <= MaxTextFileBytes) {
        const qint64 asked = std::min(piece, MaxTextFileBytes + 1 - bytes.size());
        const QByteArray more = f.read(asked);
        bytes += more;
        // A file of known size that gave less than asked is at its end.
        if (more.isEmpty() || (size > 0 && more.size() < asked)) break;
    }
    if (f.error() != QFileDevice::NoError || bytes.size() > MaxTextFileBytes) {
        setError(error, QStringLiteral("ファイルを読めません: %1").arg(path));
        return false;
    }
    auto decoded = Cp932::decode(bytes);
    if (!decoded) {
        setError(error, QStringLiteral("シフトJIS(コードページ932)のテキストではありません: %1").arg(path));
        return false;
    }
    *text = *decoded;
    return true;
}

namespace {

// Writes all the bytes; a write cut short (the disk filled up on the way) is carried on, so that the
// next one says why. False when they did not all go.
bool writeAll(QFileDevice &f, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) break;
        written += n;
    }
    return written == bytes.size();
}

// A device, a FIFO or a socket that the path names (a link followed) is written into as it is: it
// cannot be replaced, and a file put in its place would take it from whatever else uses it.
bool writeInto(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile f(Platform::DevicePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        setError(error, QStringLiteral("ファイルに書き込めません: %1\n%2").arg(path, f.errorString()));
        return false;
    }
    if (!writeAll(f, bytes)) {
        const QString reason = f.error() == QFileDevice::ResourceError
                                   ? QStringLiteral("ディスクの空き容量が足りません。")
                                   : f.errorString();
        setError(error, QStringLiteral("ファイルに書き込めません: %1\n%2").arg(path, reason));
        return false;
    }
    return true;
}

// The file that writing to path replaces: a link is followed to the file it points to, there or not.
QString replacedFile(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// A file whose name, or that of a folder above it, is on the disk in code page 932 bytes (unpacked from
// a Windows archive): Qt cannot name it, so the text goes into a temporary file beside it by the system's
// own calls and is renamed over it, the same single step that replaces any file.
bool writeByDiskName(const QString &path, const QByteArray &disk, const QByteArray &bytes,
                     const std::optional<Platform::FileFacts> &existing, QString *error)
{
    const Platform::DiskNameWrite w = Platform::ReplaceUnderDiskName(disk, bytes, existing);
    const QString reason = w.diskFull ? QStringLiteral("ディスクの空き容量が足りません。") : w.reason;
    switch (w.failed) {
    case Platform::DiskNameWrite::Nothing:
        return true;
    case Platform::DiskNameWrite::Creating:
        setError(error, QStringLiteral("ファイルを作成できません: %1\n%2").arg(path, reason));
        return false;
    case Platform::DiskNameWrite::Writing:
        setError(error, QStringLiteral("ファイルに書き込めません: %1\n%2").arg(path, reason));
        return false;
    case Platform::DiskNameWrite::Renaming:
        break;
    }
    setError(error, QStringLiteral("ファイルを保存できません: %1\n%2").arg(path, reason));
    return false;
}

} // namespace

bool IsSameFile(const QString &a, const QString &b)
{
    return Platform::SameFile(a, b);
}

bool NamesNonRegularFile(const QString &path)
{
    // One look at the file, links followed: it is there and is no plain file.
    const auto facts = Platform::FactsOf(path);
    return facts && facts->kind != Platform::FileKind::Regular;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("ファイル名がありません。"));
        return false;
    }
    const std::optional<Platform::FileFacts> existing = Platform::FactsOf(path);
    if (existing && existing->kind == Platform::FileKind::Directory) {
        setError(error, QStringLiteral("フォルダには書き込めません: %1").arg(path));
        return false;
    }
    if (existing && existing->kind != Platform::FileKind::Regular) return writeInto(path, bytes, error);
    const QByteArray disk = DiskName(path);
    if (disk != QFile::encodeName(path)) return writeByDiskName(path, disk, bytes, existing, error);

    // A name so long that the temporary name beside it (its name and seven characters) would not fit is
    // written under a short name of the same folder first, then renamed over the file: the same single
    // step that replaces it.
    const QString target = replacedFile(path);
    QString shortName;
    if (Platform::NameTooLongWith(target, 7)) {
        QString system;
        shortName = Platform::CreateUniqueFile(QFileInfo(target).absolutePath(), QStringLiteral(".hytrace-"),
                                               &system);
        if (shortName.isEmpty()) {
            QFile probe(target);
            QString reason = reasonOf(path, probe);
            if (reason == probe.errorString()) reason = system;
            setError(error, QStringLiteral("ファイルを作成できません: %1\n%2").arg(path, reason));
            return false;
        }
    }
    const auto dropShortName = [&shortName] {
        if (!shortName.isEmpty()) QFile::remove(shortName);
    };

    QSaveFile f(shortName.isEmpty() ? path : shortName);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("ファイルを作成できません: %1\n%2").arg(path, reasonOf(path, f)));
        dropShortName();
        return false;
    }
    // The flush brings out what the buffer held back before anything replaces the earlier file.
    if (!writeAll(f, bytes) || !f.flush() || f.error() != QFileDevice::NoError) {
        const QString reason = reasonOf(path, f);
        f.cancelWriting();
        setError(error, QStringLiteral("ファイルに書き込めません: %1\n%2").arg(path, reason));
        dropShortName();
        return false;
    }
    Platform::KeepOwnerAndMode(f.handle(), existing, !shortName.isEmpty());
    if (!f.commit()) {
        setError(error, QStringLiteral("ファイルを保存できません: %1\n%2").arg(path, reasonOf(path, f)));
        dropShortName();
        return false;
    }
    QString reason;
    if (!shortName.isEmpty() && !Platform::RenameOver(shortName, target, &reason)) {
        dropShortName();
        setError(error, QStringLiteral("ファイルを保存できません: %1\n%2").arg(path, reason));
        return false;
    }
    return true;
}

bool WriteCp932File(const QString &path, const QString &text, QString *error)
{
    auto bytes = Cp932::encode(text);
    if (!bytes) {
        setError(error, QStringLiteral("シフトJIS(コードページ932)で保存できない文字があります。"));
        return false;
    }
    return WriteFileAtomically(path, *bytes, error);
}
