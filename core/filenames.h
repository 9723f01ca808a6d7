// SPDX-License-Identifier: GPL-3.0-or-later
// File names on the disk as the program names them. The program holds every name as Unicode text and
// the system holds bytes, nearly always UTF-8; but files unpacked from a Windows zip archive keep their
// names in code page 932 bytes, which Qt neither lists nor opens. Such a name is found here: a path
// that is not on the disk as UTF-8 is looked up folder by folder in code page 932 too.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The bytes that name path on the disk: each folder and the file by its UTF-8 name where that is there,
// else by its code page 932 name where that is there, else by its UTF-8 name (a file still to be made).
QByteArray DiskName(const QString &path);

// Whether something (a file, a folder, a link) is at path under either name.
bool FileIsThere(const QString &path);

// Whether a plain file (a link followed) is at path under either name.
bool IsFileOnDisk(const QString &path);

// Opens the file at path by its disk name; false with the file's error as QFile sets it.
bool OpenByDiskName(QFile &file, const QString &path, QIODevice::OpenMode mode);

// The text of a name the system gave as bytes (a command-line argument): UTF-8 when the bytes are; else
// each part between "/" as UTF-8 or, where that is not, as code page 932. A part that is neither keeps
// its bytes as U+FFFD, and NameIsUnreadable tells of it.
QString TextOfDiskName(const QByteArray &bytes);

// The arguments after the program's name. A file name comes as the bytes it has on the disk: one that
// is not UTF-8 (code page 932, unpacked from a Windows archive) is read as code page 932, so that the
// programs find the file by that name (Qt's own list would make it unreadable).
QStringList CommandArguments(int argc, char **argv);
bool NameIsUnreadable(const QString &name);

// Why a file of that name could not be opened when the name itself is the cause; empty otherwise.
QString UnreadableNameReason(const QString &path);

// The names in a folder that are not UTF-8, which Qt leaves out of every list of the folder: the files
// and the folders whose names read as code page 932, as text (the program opens files by that name),
// and the names that read as neither and cannot be named at all, each written with its other bytes as
// "<NN>" in hexadecimal. All sorted.
struct NamesNotUtf8
{
    QStringList cp932Files;
    QStringList cp932Folders;
    QStringList unreadable;
};
NamesNotUtf8 NamesNotUtf8In(const QString &folder);
