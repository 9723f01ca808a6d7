// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on Windows. Paths go to the system as UTF-16 (the "W" functions), never through a
// code page, and long ones with the "\\?\" prefix.
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>

namespace Platform {

namespace {

// The path as the system's file functions take it: absolute, with backslashes, and past MAX_PATH
// characters in the form that lifts the limit.
std::wstring systemPath(const QString &path)
{
    QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (native.size() >= MAX_PATH && !native.startsWith(QStringLiteral("\\\\?\\")))
        native = native.startsWith(QStringLiteral("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                                           : QStringLiteral("\\\\?\\") + native;
    return native.toStdWString();
}

QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = n > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(n)).trimmed()
                           : QStringLiteral("Windows error %1").arg(error);
    LocalFree(text);
    return reason;
}

// A handle that asks about the file without reading or writing it, links followed; a folder opens too.
class QueryHandle
{
public:
    explicit QueryHandle(const QString &path)
        : m_handle(path.isEmpty() ? INVALID_HANDLE_VALUE
                                  : CreateFileW(systemPath(path).c_str(), 0,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr))
    {
    }
    ~QueryHandle()
    {
        if (ok()) CloseHandle(m_handle);
    }
    QueryHandle(const QueryHandle &) = delete;
    QueryHandle &operator=(const QueryHandle &) = delete;
    bool ok() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

struct FileIdentity
{
    DWORD volume = 0;
    DWORD high = 0, low = 0;
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    const QueryHandle h(path);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!h.ok() || GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The console's output code page when this process changed it, restored at the end.
UINT consoleCodePageBefore = 0;

void restoreConsoleCodePage()
{
    SetConsoleOutputCP(consoleCodePageBefore);
}

// A copy of a standard handle that the child inherits; nullptr when the process has none.
HANDLE inheritable(DWORD which)
{
    HANDLE own = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (own == nullptr || own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// The arguments of this process's command line as it came, without the program's own name, which the
// system reads up to the closing quote or the first blank.
const wchar_t *argumentsOfCommandLine()
{
    const wchar_t *p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    return p;
}

} // namespace

std::optional<FileFacts> FactsOf(const QString &path)
{
    if (path.isEmpty()) return std::nullopt;
    FileFacts facts;
    const QueryHandle h(path);
    if (h.ok()) {
        BY_HANDLE_FILE_INFORMATION info = {};
        if (GetFileType(h.get()) != FILE_TYPE_DISK)
            facts.kind = FileKind::Other; // the console, NUL, a pipe
        else if (GetFileInformationByHandle(h.get(), &info))
            facts.kind =
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory : FileKind::Regular;
        return facts;
    }
    // A file another program holds without sharing still has its attributes.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    facts.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory : FileKind::Regular;
    return facts;
}

QString DevicePath(const QString &path)
{
    // The system's full name of a device ("NUL", "COM1", "C:\\work\\NUL") is in the device namespace.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    wchar_t full[MAX_PATH + 1] = {};
    const DWORD n = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    const QString device =
        n > 0 && n < MAX_PATH ? QString::fromWCharArray(full, static_cast<qsizetype>(n)) : QString();
    return device.startsWith(QStringLiteral("\\\\.\\")) ? device : path;
}

bool SameFile(const QString &a, const QString &b)
{
    const auto x = identityOf(a), y = identityOf(b);
    return x && y && x->volume == y->volume && x->high == y->high && x->low == y->low;
}

// NTFS, FAT32 and exFAT alike take names of up to 255 UTF-16 units.
bool NameTooLongWith(const QString &file, int extra)
{
    return QFileInfo(file).fileName().size() + extra > 255;
}

QString CreateUniqueFile(const QString &folder, const QString &prefix, QString *reason)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        const QString path = folder + u'/' + name;
        HANDLE h = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            *reason = systemReason(error);
            return QString();
        }
    }
    *reason = systemReason(ERROR_FILE_EXISTS);
    return QString();
}

bool RenameOver(const QString &from, const QString &to, QString *reason)
{
    if (MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = systemReason(GetLastError());
    return false;
}

DiskNameWrite ReplaceUnderDiskName(QByteArray, const QByteArray &, const std::optional<FileFacts> &)
{
    DiskNameWrite w;
    w.failed = DiskNameWrite::Creating;
    w.reason = systemReason(ERROR_INVALID_NAME);
    return w;
}

void KeepOwnerAndMode(int, const std::optional<FileFacts> &, bool) {}

QString SystemRelease()
{
    const QOperatingSystemVersion v = QOperatingSystemVersion::current();
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

std::string ExecutableFolder()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return std::string();
    const QString self = QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(n));
    return self.left(self.lastIndexOf(u'\\') + 1).toStdString();
}

bool RunInstead(const std::string &program, char **, int *exitCode, std::string *reason)
{
    const std::wstring path = QString::fromStdString(program).toStdWString();
    std::wstring commandLine = L"\"" + path + L"\"" + argumentsOfCommandLine();

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    const auto closeCopies = [&startup] {
        for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
            if (h) CloseHandle(h);
    };

    // The child ends with this process: a job that kills what it holds when its last handle closes.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &child)) {
        *reason = systemReason(GetLastError()).toStdString();
        closeCopies();
        if (job) CloseHandle(job);
        return false;
    }
    closeCopies();
    if (job) AssignProcessToJobObject(job, child.hProcess);
    // Ctrl+C reaches the child on the same console; the child decides, and its exit code is returned.
    SetConsoleCtrlHandler(nullptr, TRUE);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    if (job) CloseHandle(job);
    *exitCode = static_cast<int>(code);
    return true;
}

bool HasWindowsFaces()
{
    return true;
}

const char *HeadlessQtPlatform()
{
    return "minimal:enable_fonts";
}

void PrepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // With UTF-8 as the process's code page (the manifest, Windows 10 1903 and later) the messages are
    // UTF-8; a console shows them once its output code page is UTF-8 too, and gets its own back at the
    // end. Under an older system the messages are in the system's code page, which the console shows.
    const UINT console = GetConsoleOutputCP();
    if (GetACP() == CP_UTF8 && console != 0 && console != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        consoleCodePageBefore = console;
        std::atexit(restoreConsoleCodePage);
    }
}

void UseStartingConsole()
{
    const auto unconnected = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE;
    };
    const bool out = unconnected(STD_OUTPUT_HANDLE), err = unconnected(STD_ERROR_HANDLE);
    if (!out && !err) return; // redirected to a file or a pipe: written there
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
    PrepareStandardStreams();
}

} // namespace Platform
