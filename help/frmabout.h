// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the product name, the version and the texts of the version record, and a button that
// starts the platform's system information tool.
#pragma once

#include "help/versionrecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// "ﾊﾞｰｼﾞｮﾝ " + major.minor.revision, as the version is written everywhere else ("1.0.0").
QString VersionLine(int major, int minor, int revision);

// The system information tools, in this order: on Linux the desktops' own, looked up on PATH; on
// Windows msinfo32, where the registry names it or on PATH.
const QStringList &SystemInformationTools();

class Dialogs;

// How the box finds and starts a program; tests answer these in advance.
struct ProgramStarter
{
    std::function<QString(const QString &name)> findExecutable;                         // "" when not found
    std::function<bool(const QString &program, const QStringList &args)> startDetached; // no shell
};

// Looks up on PATH with QStandardPaths (on Windows the registry first), starts with QProcess.
ProgramStarter SystemProgramStarter();

class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(Dialogs &dialogs, const VersionRecord &record = ProgramVersion,
                      ProgramStarter starter = SystemProgramStarter(), QWidget *parent = nullptr);

    // The system information button: starts the first tool found, otherwise says it cannot.
    void startSystemInformation();

private:
    Dialogs &m_dialogs;
    ProgramStarter m_starter;
};

// The about box, modal.
void RunAbout(Dialogs &dialogs, QWidget *parent);
