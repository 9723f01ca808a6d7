// SPDX-License-Identifier: GPL-3.0-or-later
// The system information tool on Windows: msinfo32, where the registry names it, else on PATH (it is in
// the system folder).
#include "help/frmabout.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString registryString(const QString &key, const QString &value)
{
    return QSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat)
        .value(value)
        .toString();
}

// The tool as the registry names it: the value "PATH" of "Shared Tools\MSINFO", or the folder of "Shared
// Tools Location" with "MSINFO32.EXE" in it; empty when neither names one that is there.
QString registeredSystemInformation()
{
    const QString path =
        registryString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"));
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    const QString folder = registryString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                          QStringLiteral("MSINFO"));
    const QString inFolder = folder + QStringLiteral("\\MSINFO32.EXE");
    return !folder.isEmpty() && QFileInfo(inFolder).isFile() ? inFolder : QString();
}

} // namespace

const QStringList &SystemInformationTools()
{
    static const QStringList tools{QStringLiteral("msinfo32")};
    return tools;
}

ProgramStarter SystemProgramStarter()
{
    ProgramStarter starter;
    starter.findExecutable = [](const QString &name) {
        if (name == u"msinfo32") {
            const QString registered = registeredSystemInformation();
            if (!registered.isEmpty()) return registered;
        }
        return QStandardPaths::findExecutable(name);
    };
    starter.startDetached = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };
    return starter;
}
