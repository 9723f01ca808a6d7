// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on Linux (POSIX).
#include "core/platform.h"

#include "core/filenames.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform {

namespace {
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

std::optional<FileFacts> FactsOf(const QString &path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(DiskName(path).constData(), &st) != 0) return std::nullopt;
    FileFacts facts;
    facts.kind = S_ISDIR(st.st_mode)   ? FileKind::Directory
                 : S_ISREG(st.st_mode) ? FileKind::Regular
                                       : FileKind::Other;
    facts.owner = st.st_uid;
    facts.group = st.st_gid;
    facts.mode = st.st_mode;
    return facts;
}

QString DevicePath(const QString &path)
{
    return path;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat x = {}, y = {};
    if (a.isEmpty() || b.isEmpty() || ::stat(DiskName(a).constData(), &x) != 0 ||
        ::stat(DiskName(b).constData(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool NameTooLongWith(const QString &file, int extra)
{
    const QFileInfo info(file);
    long nameMax = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    return QFile::encodeName(info.fileName()).size() + extra > nameMax;
}

QString CreateUniqueFile(const QString &folder, const QString &prefix, QString *reason)
{
    QByteArray name = QFile::encodeName(folder + u'/' + prefix + QStringLiteral("XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *reason = systemReason(errno);
        return QString();
    }
    ::close(fd);
    return QFile::decodeName(name);
}

bool RenameOver(const QString &from, const QString &to, QString *reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    *reason = systemReason(errno);
    return false;
}

namespace {
// Writes all the bytes, a write cut short carried on; false with errno set when they did not all go.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}
} // namespace

DiskNameWrite ReplaceUnderDiskName(QByteArray disk, const QByteArray &bytes,
                                   const std::optional<FileFacts> &existing)
{
    DiskNameWrite w;
    struct stat st = {};
    if (::lstat(disk.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        if (::realpath(disk.constData(), target)) disk = target;
    }
    const qsizetype slash = disk.lastIndexOf('/');
    QByteArray temporary = (slash < 0 ? QByteArray() : disk.left(slash + 1)) + ".hytrace-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        w.failed = DiskNameWrite::Creating;
        w.reason = systemReason(errno);
        return w;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    w.diskFull = !written && errno == ENOSPC;
    w.reason = systemReason(errno);
    KeepOwnerAndMode(fd, existing, true);
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.constData());
        w.failed = DiskNameWrite::Writing;
        return w;
    }
    if (::rename(temporary.constData(), disk.constData()) != 0) {
        w.reason = systemReason(errno);
        w.diskFull = false;
        ::unlink(temporary.constData());
        w.failed = DiskNameWrite::Renaming;
        return w;
    }
    return DiskNameWrite();
}

// A user who is not root can give a file only to a group of his own, and to no other owner.
void KeepOwnerAndMode(int handle, const std::optional<FileFacts> &replaced, bool underShortName)
{
    if (handle < 0) return;
    if (!replaced) {
        if (!underShortName) return;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(handle, 0666 & ~mask);
        return;
    }
    if (::fchown(handle, replaced->owner, replaced->group) != 0 &&
        ::fchown(handle, static_cast<uid_t>(-1), replaced->group) != 0) {
        // Neither: the file is the writer's own, as any new file would be.
    }
    // A change of owner clears the set-user and set-group bits; the permissions are set after it.
    ::fchmod(handle, replaced->mode & 0777);
}

QString SystemRelease()
{
    utsname u{};
    if (uname(&u) != 0) return {};
    return QString::fromLocal8Bit(u.release);
}

std::string ExecutableFolder()
{
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<size_t>(length) >= self.size()) return std::string();
    self.resize(static_cast<size_t>(length));
    return self.substr(0, self.rfind('/') + 1);
}

bool RunInstead(const std::string &program, char **argv, int *, std::string *reason)
{
    ::execv(program.c_str(), argv);
    *reason = std::strerror(errno);
    return false;
}

bool HasWindowsFaces()
{
    return false;
}

const char *HeadlessQtPlatform()
{
    return "offscreen";
}

void PrepareStandardStreams() {}

void UseStartingConsole() {}

} // namespace Platform
