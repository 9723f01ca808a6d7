// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programfolders.h"

#include "help/frmhelp.h"
#include "settings/printerchoice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

ProgramFolders ChooseProgramFolders(const QString &programFolder, const QString &dataFolder,
                                    const QString &userConfigFolder, const QString &installedMark)
{
    const QString own = withSlash(programFolder);
    ProgramFolders folders{own, own, false};
    QString data;
    if (installedMark.isEmpty()) {
        // The usage text beside the program marks a copy that keeps its files in its own folder; this
        // holds for root too, who could write an installed program's folder.
        if (QFileInfo(own + UsageTextFileName).isFile() || dataFolder.isEmpty()) return folders;
        data = withSlash(QDir::cleanPath(QDir(own).absoluteFilePath(dataFolder)));
        if (!QFileInfo(data + UsageTextFileName).isFile() || userConfigFolder.isEmpty()) return folders;
    } else {
        // The installer's mark beside the program tells an installed copy (Windows: its uninstaller);
        // whatever else is beside it, a copy without the mark keeps its files in its own folder.
        if (!QFileInfo(own + installedMark).isFile() || userConfigFolder.isEmpty()) return folders;
        data = withSlash(QDir::cleanPath(QDir(own).absoluteFilePath(dataFolder)));
    }
    folders.Installed = true;
    folders.HelpFolder = data;
    folders.AppFolder = withSlash(QDir::cleanPath(userConfigFolder));
    // A folder that cannot be made leaves the writers to fail as in a read-only folder.
    QDir().mkpath(folders.AppFolder);
    return folders;
}

QString InstalledDataFolderFromProgram()
{
    return QStringLiteral(HYTRACE_DATA_FROM_BIN);
}

ProgramFolders ProgramFoldersOfThisProgram()
{
    return ChooseProgramFolders(ProgramFolder(), InstalledDataFolderFromProgram(),
                                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                QStringLiteral(HYTRACE_INSTALLED_MARK));
}
