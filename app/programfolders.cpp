// SPDX-License-Identifier: GPL-3.0-or-later
#include "programfolders.h"

#include "frmhelp.h"
#include "printerchoice.h"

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
                                    const QString &userConfigFolder)
{
    const QString own = withSlash(programFolder);
    ProgramFolders folders{own, own, false};
    // The usage text beside the program marks a copy that keeps its files in its own folder; this
    // holds for root too, who could write an installed program's folder.
    if (QFileInfo(own + UsageTextFileName).isFile() || dataFolder.isEmpty()) return folders;
    const QString data = withSlash(QDir::cleanPath(QDir(own).absoluteFilePath(dataFolder)));
    if (!QFileInfo(data + UsageTextFileName).isFile() || userConfigFolder.isEmpty()) return folders;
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
                                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}
