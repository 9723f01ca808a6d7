// SPDX-License-Identifier: GPL-3.0-or-later
// Folders that refuse a write in one of the ways a real disk does: the folder is missing, the folder is
// read-only, the file in it cannot be replaced, or the disk is full. The last three are small tmpfs
// mounts, so they need root.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

enum class Fault { None, MissingFolder, ReadOnlyFolder, LockedFile, FullDisk };

QString FaultName(Fault fault);

class FaultFolder
{
public:
    FaultFolder() = default;
    ~FaultFolder();
    FaultFolder(const FaultFolder &) = delete;
    FaultFolder &operator=(const FaultFolder &) = delete;

    // Lays out the folder for the fault with fileName in it holding earlier (no file when earlier is
    // nullopt; a missing folder never holds one). False with the reason when the fault cannot be made
    // here (not root, no tmpfs, no immutable flag).
    bool prepare(Fault fault, const QString &fileName, const std::optional<QByteArray> &earlier,
                 QString *whyNot);

    QString folder() const { return m_folder; } // without a trailing "/"
    QString target() const { return m_folder + u'/' + m_fileName; }

    // The earlier file is byte for byte as it was (or there is still no file), and the folder holds
    // nothing it did not hold before (no temporary file left behind). describes says what differs.
    bool untouched(QString *describes) const;
    // The folder holds what it held before, the target aside (no temporary file left behind).
    bool noStrayFiles(QString *describes) const;

    // Whether the faults that need mounts can be made in this process.
    static bool canMount(QString *whyNot);

private:
    QStringList listing() const;

    QTemporaryDir m_base;
    QString m_folder;
    QString m_fileName;
    std::optional<QByteArray> m_earlier;
    QStringList m_listingBefore;
    bool m_mounted = false;
    bool m_locked = false;
};
