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
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Encodes text as code page 932 and writes it atomically.
bool WriteCp932File(const QString &path, const QString &text, QString *error = nullptr);
