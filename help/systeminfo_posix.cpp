// SPDX-License-Identifier: GPL-3.0-or-later
// The system information tools on Linux: the desktops' own, looked up on PATH.
#include "help/frmabout.h"

#include <QProcess>
#include <QStandardPaths>

const QStringList &SystemInformationTools()
{
    static const QStringList tools{
        QStringLiteral("gnome-system-monitor"),
        QStringLiteral("kinfocenter"),
        QStringLiteral("hardinfo"),
        QStringLiteral("plasma-systemmonitor"),
        QStringLiteral("ksysguard"),
        QStringLiteral("xfce4-taskmanager"),
    };
    return tools;
}

ProgramStarter SystemProgramStarter()
{
    ProgramStarter starter;
    starter.findExecutable = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    starter.startDetached = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };
    return starter;
}
