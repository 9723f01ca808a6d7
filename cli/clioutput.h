// SPDX-License-Identifier: GPL-3.0-or-later
// Where the commands of hytrace-cli put what they make: a file, replaced whole, or standard output;
// and the outputs they refuse.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "-" names standard output.
bool IsStandardOutput(const QString &output);
// Whether the name ends in ".pdf" (in any case): the commands that can write a PDF write one then.
bool IsPdfName(const QString &output);
// Whether the name ends in ".png" (in any case).
bool IsPngName(const QString &output);

// Writes all the bytes to standard output and flushes them. False, with the reason on standard error,
// when they did not all get there (a full disk under a redirection, /dev/full, a closed pipe).
bool WriteStandardOutput(const QByteArray &bytes);
// The last step of every command: flushes standard output and tells whether everything written to it
// arrived; the reason goes to standard error when not.
bool StandardOutputComplete();

// The text in code page 932 to standard output for "-", else into the file, replaced whole. False with
// the reason in error.
bool WriteTextOutput(const QString &output, const QString &text, QString *error);

// The error of an output file that could not be written: its name, then the writer's reason when it
// gave one.
QString OutputNotWritten(const QString &output, const QString &why);

// Whether the output is the same file (by device and inode, links followed) as one of the inputs; the
// command then writes nothing and ends with exit code 2. The message goes to standard error.
bool OutputIsAnInput(const QString &output, const QStringList &inputs);
// The exit code of a command refused for that reason.
inline constexpr int OutputIsInputExit = 2;
