#include "textfile.h"

#include "cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("ファイルを開けません: %1").arg(path));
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

std::optional<struct stat> statOf(const QString &path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st;
}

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
    QFile f(path);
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

// Whether the temporary name the writer puts beside the file (its name and seven characters) is longer
// than the folder's file system allows.
bool nameTooLongForTemporary(const QString &file)
{
    const QFileInfo info(file);
    long nameMax = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    return QFile::encodeName(info.fileName()).size() + 7 > nameMax;
}

// The replaced file's owner, group and permissions for the new file, as far as the process may set
// them (a user who is not root can give a file only to a group of his own, and to no other owner).
// A new file written under a short name first takes the permissions a file made afresh would have.
void keepOwnerAndMode(int fd, const std::optional<struct stat> &replaced, bool underShortName)
{
    if (fd < 0) return;
    if (!replaced) {
        if (!underShortName) return;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return;
    }
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid) != 0) {
        // Neither: the file is the writer's own, as any new file would be.
    }
    // A change of owner clears the set-user and set-group bits; the permissions are set after it.
    ::fchmod(fd, replaced->st_mode & 0777);
}

} // namespace

bool IsSameFile(const QString &a, const QString &b)
{
    const auto x = statOf(a), y = statOf(b);
    return x && y && x->st_dev == y->st_dev && x->st_ino == y->st_ino;
}

bool NamesNonRegularFile(const QString &path)
{
    const auto st = path.isEmpty() ? std::nullopt : statOf(path);
    return st && !S_ISREG(st->st_mode);
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("ファイル名がありません。"));
        return false;
    }
    const std::optional<struct stat> existing = statOf(path);
    if (existing && S_ISDIR(existing->st_mode)) {
        setError(error, QStringLiteral("フォルダには書き込めません: %1").arg(path));
        return false;
    }
    if (existing && !S_ISREG(existing->st_mode)) return writeInto(path, bytes, error);

    // A name so long that the temporary name beside it would not fit is written under a short name of
    // the same folder first, then renamed over the file: the same single step that replaces it.
    const QString target = replacedFile(path);
    QString shortName;
    if (nameTooLongForTemporary(target)) {
        QByteArray name =
            QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.hytrace-XXXXXX"));
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            const QString system = QString::fromLocal8Bit(std::strerror(errno));
            QFile probe(target);
            QString reason = reasonOf(path, probe);
            if (reason == probe.errorString()) reason = system;
            setError(error, QStringLiteral("ファイルを作成できません: %1\n%2").arg(path, reason));
            return false;
        }
        ::close(fd);
        shortName = QFile::decodeName(name);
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
    keepOwnerAndMode(static_cast<int>(f.handle()), existing, !shortName.isEmpty());
    if (!f.commit()) {
        setError(error, QStringLiteral("ファイルを保存できません: %1\n%2").arg(path, reasonOf(path, f)));
        dropShortName();
        return false;
    }
    if (!shortName.isEmpty() &&
        ::rename(QFile::encodeName(shortName).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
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
