// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli print: the continuous print of numbered series of test files into one PDF, a page for
// every file that reads, drawn as the run prints it.
#pragma once

#include "batch/contprintrun.h"

#include <QString>
#include <QStringList>

struct PrintOptions
{
    ContSeriesList series;
    int seriesCount = 0;
    QString settingsPath; // HYTSET.INI for the pens and colours of the graph options; empty: defaults
    QString output;
};

// Runs the series into the PDF. False with the reason in error when the settings file is missing or no
// settings file, when no sheet was printed (nothing is written then) or the PDF cannot be written.
bool WriteSeriesPdf(const PrintOptions &options, ContinuousPrintCount *count, QString *error);

// Returns the exit code (0 written, 1 settings or output failure or no sheet printed, 2 usage or an
// output that is one of the files read). Needs a QGuiApplication.
int RunPrint(const QStringList &args);
