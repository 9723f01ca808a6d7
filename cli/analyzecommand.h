// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli analyze: reads test files and analyses each as the result list does.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct AnalyzeOptions
{
    int16_t defaultMethod = 0;
    bool details = false; // the readings, the windows of the fit and k by fit points as well
};

// The analysis of one file as one JSON object, in the compact form (no line end); *read tells whether
// the file read.
QByteArray AnalyzeFile(const QString &path, const AnalyzeOptions &options, bool *read);

// Runs the command; returns the exit code (0 all read, 1 some not read or the output lost, 2 usage).
int RunAnalyze(const QStringList &args);
