// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files. A copy run from its build folder (or unpacked into one folder)
// has the usage text beside it and keeps everything there. An installed copy has the usage text in
// its installed data folder instead and usually cannot write its own folder: the files it writes
// (settings, stratum item list, list selection) go to the per-user configuration folder.
#pragma once

#include <QString>

struct ProgramFolders
{
    QString AppFolder;  // the settings file, the stratum item list and the list selection file, ending in "/"
    QString HelpFolder; // the usage text, ending in "/"
    bool Installed = false;
};

// programFolder: the folder of the executable; dataFolder: the installed data folder as seen from it
// (relative paths are taken from programFolder); userConfigFolder: the per-user configuration folder.
// With the usage text beside the program, or when the data folder holds none, both folders are the
// program folder. Otherwise the copy is installed: the configuration folder is created when missing.
// Where an installed copy has its usage text beside it (Windows), installedMark names the file beside
// it that marks it installed (the uninstaller); without that file both folders are the program folder.
ProgramFolders ChooseProgramFolders(const QString &programFolder, const QString &dataFolder,
                                    const QString &userConfigFolder,
                                    const QString &installedMark = QString());

// Where this build installs its data folder, as seen from the installed program ("../share/hytrace").
QString InstalledDataFolderFromProgram();

// The choice for this executable: its folder, the data folder of this build's install layout and
// the user's configuration folder of the application name (~/.config/Hytrace/; on Windows the user's
// AppData\Local\Hytrace).
ProgramFolders ProgramFoldersOfThisProgram();
