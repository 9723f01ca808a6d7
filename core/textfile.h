// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and writing of code page 932 text, and the atomic replacement of a file.
#pragma once

#include <QByteArray>
#include <QString>

// Files larger than this are not read: no file of the program comes near it.
inline constexpr qint64 MaxTextFileBytes = 16 * 1024 * 1024;

// Reads the whole file as code page 932. False with a Japanese reason when it cannot be opened, is too
// large, or is not valid code page 932.
bool ReadCp932File(const QString &path, QString *text, QString *error = nullptr);

// Replaces the file at path with the bytes, atomically: on any failure the earlier file is untouched.
// On Linux the new file keeps the earlier one's permissions and, where the process may set them, its
// owner and group (on Windows it takes the folder's, as every new file there). A link is written
// through to the file it points to. A device or a FIFO at path is not replaced but written into as it
// is.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Whether the two paths name one and the same file (device and inode, on Windows volume serial number
// and file index; links followed); false when either is not there.
bool IsSameFile(const QString &a, const QString &b);

// Encodes text as code page 932 and writes it atomically.
bool WriteCp932File(const QString &path, const QString &text, QString *error = nullptr);

// Whether the path names something that is there but is no regular file (a folder, a device, a FIFO,
// a socket; links followed): the readers refuse it before they open it, since a FIFO would hold the
// reader until something writes into it and a device might never end.
bool NamesNonRegularFile(const QString &path);
