// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/faultfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Sets or clears the immutable flag (chattr +i / -i).
bool setImmutable(const QString &path, bool on, QString *whyNot)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *whyNot = QStringLiteral("cannot open %1: %2").arg(path, systemError());
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!ok) *whyNot = QStringLiteral("the immutable flag cannot be set on %1: %2").arg(path, systemError());
    ::close(fd);
    return ok;
}

// Fills the file system until it refuses another byte.
bool fill(const QString &folder, QString *whyNot)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *whyNot = QStringLiteral("cannot create the filler: ") + systemError();
        return false;
    }
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // The last page may still take a few bytes.
    while (::write(fd, "f", 1) == 1) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    if (!full) *whyNot = QStringLiteral("the small disk did not fill: ") + systemError();
    return full;
}

} // namespace

QString FaultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return QStringLiteral("no fault");
    case Fault::MissingFolder:
        return QStringLiteral("missing folder");
    case Fault::ReadOnlyFolder:
        return QStringLiteral("read-only folder");
    case Fault::LockedFile:
        return QStringLiteral("file that cannot be replaced");
    case Fault::FullDisk:
        return QStringLiteral("full disk");
    }
    return {};
}

bool FaultFolder::canMount(QString *whyNot)
{
    if (::geteuid() != 0) {
        *whyNot = QStringLiteral("not root: the small tmpfs disks cannot be mounted");
        return false;
    }
    return true;
}

FaultFolder::~FaultFolder()
{
    QString ignored;
    if (m_locked) setImmutable(target(), false, &ignored);
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool FaultFolder::prepare(Fault fault, const QString &fileName, const std::optional<QByteArray> &earlier,
                          QString *whyNot)
{
    m_fileName = fileName;
    m_folder = m_base.path() + QStringLiteral("/folder");
    if (!m_base.isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return false;
    }
    if (fault == Fault::MissingFolder) {
        m_folder = m_base.path() + QStringLiteral("/missing/folder");
        m_earlier.reset();
        m_listingBefore.clear();
        return true;
    }
    m_earlier = earlier;
    if (!QDir().mkpath(m_folder)) {
        *whyNot = QStringLiteral("cannot make ") + m_folder;
        return false;
    }
    if (fault != Fault::None) {
        if (!canMount(whyNot)) return false;
        const QByteArray dir = QFile::encodeName(m_folder);
        if (::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
            *whyNot = QStringLiteral("cannot mount a tmpfs: ") + systemError();
            return false;
        }
        m_mounted = true;
    }
    if (earlier && !writeBytes(target(), *earlier)) {
        *whyNot = QStringLiteral("cannot write the earlier file");
        return false;
    }
    switch (fault) {
    case Fault::ReadOnlyFolder:
        if (::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            *whyNot = QStringLiteral("cannot remount the tmpfs read-only: ") + systemError();
            return false;
        }
        break;
    case Fault::LockedFile:
        if (!earlier) {
            *whyNot = QStringLiteral("a file that cannot be replaced needs an earlier file");
            return false;
        }
        if (!setImmutable(target(), true, whyNot)) return false;
        m_locked = true;
        break;
    case Fault::FullDisk:
        if (!fill(m_folder, whyNot)) return false;
        break;
    default:
        break;
    }
    m_listingBefore = listing();
    return true;
}

QStringList FaultFolder::listing() const
{
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

bool FaultFolder::untouched(QString *describes) const
{
    if (!m_earlier) {
        if (QFileInfo::exists(target()) || QFileInfo(target()).isSymLink()) {
            *describes = QStringLiteral("a file appeared: ") + target();
            return false;
        }
    } else {
        QFile f(target());
        if (!f.open(QIODevice::ReadOnly)) {
            *describes = QStringLiteral("the earlier file is gone: ") + target();
            return false;
        }
        if (f.readAll() != *m_earlier) {
            *describes = QStringLiteral("the earlier file changed: ") + target();
            return false;
        }
    }
    return noStrayFiles(describes);
}

bool FaultFolder::noStrayFiles(QString *describes) const
{
    QStringList now = QFileInfo(m_folder).isDir() ? listing() : QStringList();
    if (!m_listingBefore.contains(m_fileName)) now.removeOne(m_fileName);
    if (now != m_listingBefore) {
        *describes = QStringLiteral("the folder held %1 and now holds %2")
                         .arg(m_listingBefore.join(u' '), now.join(u' '));
        return false;
    }
    return true;
}
