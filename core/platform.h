// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the operating system beyond Qt: the kind and identity of a file, the
// replacement of one, where this executable lies and how another program runs in its place, and the
// standard streams. platform_posix.cpp answers for Linux, platform_windows.cpp for Windows; nothing
// else of the program knows which system it runs on.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace Platform {

enum class FileKind { Regular, Directory, Other }; // Other: a device, a FIFO, a socket, a pipe

// What the writer keeps of a file it replaces. On Windows a new file takes the folder's permissions
// and the writer's ownership, as every Windows program's file does: only the kind counts there.
struct FileFacts
{
    FileKind kind = FileKind::Regular;
    unsigned owner = 0, group = 0, mode = 0; // POSIX owner, group and permission bits
};

// The file at path, links followed; nullopt when nothing is there (or it cannot be asked).
std::optional<FileFacts> FactsOf(const QString &path);

// The path through which the device that path names is opened: the path itself on Linux; on Windows
// the device's name in the device namespace ("\\.\NUL" for "NUL"), which Qt's files open as it is.
QString DevicePath(const QString &path);

// Whether the two paths name one and the same file, links followed: the same device and inode, or on
// Windows the same volume serial number and file index. False when either is not there.
bool SameFile(const QString &a, const QString &b);

// Whether a name of the file's own and extra more characters is longer than its folder's file system
// allows.
bool NameTooLongWith(const QString &file, int extra);

// Makes an empty file of a new name in folder, beginning with prefix, that nothing else can have taken;
// its path, or empty with the system's reason.
QString CreateUniqueFile(const QString &folder, const QString &prefix, QString *reason);

// Gives the file written under from the name to, replacing a file there in one step. False with the
// system's reason.
bool RenameOver(const QString &from, const QString &to, QString *reason);

// Replaces the file whose name is on the disk as the bytes disk (a name in code page 932 bytes, unpacked
// from a Windows archive, which Qt cannot name; filenames.h) with the bytes, under a temporary name beside
// it renamed over it, a link followed; the replaced file's owner and permissions kept. Linux only: Windows
// names every file in Unicode.
struct DiskNameWrite
{
    enum Stage { Nothing, Creating, Writing, Renaming } failed = Nothing; // where it failed
    QString reason;                                                       // the system's
    bool diskFull = false;
};
DiskNameWrite ReplaceUnderDiskName(QByteArray disk, const QByteArray &bytes,
                                   const std::optional<FileFacts> &existing);

// The replaced file's owner, group and permissions for the new file open on handle (a file handle as
// QFileDevice::handle gives it), as far as the process may set them; a new file written under a short
// name first takes the permissions a file made afresh would have. Nothing on Windows.
void KeepOwnerAndMode(int handle, const std::optional<FileFacts> &replaced, bool underShortName);

// The operating system's release: the running kernel's on Linux ("6.1.0-18-amd64"), Windows' version
// number on Windows ("10.0.19045").
QString SystemRelease();

// The folder of this program's executable file, links followed, with the separator at its end, as the
// system names it (the encoded bytes on Linux, UTF-8 on Windows); empty when the system does not say.
// Asked before any Qt application exists.
std::string ExecutableFolder();

// Runs program with this process's arguments and standard input, output and error in place of this
// process. On Linux this process becomes the program; on Windows the program runs as a child, and its
// exit code is set when it has ended. False with the system's reason when the program cannot be started.
bool RunInstead(const std::string &program, char **argv, int *exitCode, std::string *reason);

// Whether the faces the pages and windows name, "ＭＳ 明朝" and "ＭＳ ゴシック", are the system's own
// (Windows): then the IPA faces stand in only where one is missing. On Linux they always stand in.
bool HasWindowsFaces();

// The Qt platform a program that draws pages but shows no window starts with: one that finds the
// system's fonts and wants no display. "offscreen" on Linux (fontconfig); "minimal:enable_fonts" on
// Windows, whose offscreen platform knows no font of the system.
const char *HeadlessQtPlatform();

// Standard output and error as a command-line program of ours writes them: bytes as they are (no CR
// added before LF on Windows), and a Windows console shown UTF-8 text as the process writes it. Called
// first in main.
void PrepareStandardStreams();

// The standard streams of a windowed program (hytrace) for the few texts it writes before any window
// (--help, --version, a wrong argument): on Windows such a program has no console of its own, so it
// writes to the console of the command line that started it, where there is one; elsewhere, and where
// the streams were redirected, they stay as they are.
void UseStartingConsole();

} // namespace Platform
