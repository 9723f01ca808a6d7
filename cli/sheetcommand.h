// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli sheet: the data sheet of a test file as a PDF (fonts embedded) or a 150 dpi PNG.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct SheetOptions
{
    int16_t defaultMethod = 0;
    bool defaultMethodGiven = false;
    QString settingsPath; // a settings file (HYTSET.INI) for pens and graph colours; empty: defaults
    QString input;
    QString output; // ".pdf" or ".png"
};

// Draws the sheet of one file. On a read, drawing or writing failure returns false with the message in
// error and writes nothing.
bool WriteDataSheetFile(const SheetOptions &options, QString *error);

// Runs the command; returns the exit code (0 written, 1 read or drawing failure, 2 usage).
// Needs a QGuiApplication.
int RunSheet(const QStringList &args);
