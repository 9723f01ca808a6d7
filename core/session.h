// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide records of one running program. The application object owns the single
// Session; every window and procedure is handed the records it works on.
#pragma once

#include "core/analysis.h"
#include "core/appsettings.h"
#include "core/testrecord.h"

#include <QString>

// What the save prompt was answered; a save dialog cancelled after Yes counts as Cancel.
enum class SavePromptAnswer { NothingToAsk, Yes, No, Cancel };

// The main window's document state.
struct DocumentState
{
    bool Modified = false;   // the test in the window has unsaved changes
    QString DocumentPath;    // the file the test in the window belongs to
    QString CurrentFilePath; // the test file chosen or read last; proposed by the save dialog
    QString PromptPath;      // the file name shown in the save prompt
    SavePromptAnswer PromptAnswer = SavePromptAnswer::NothingToAsk;
    bool OpenCancelled = false; // the open command's dialog was cancelled or its file not read
};

struct Session
{
    TestRecord test;
    AnalysisResult analysis;
    AppSettings settings;
    PrinterSetup printer;
    bool OwnPrinterDialog = false;
    bool PrinterApplyPending = false;
    DocumentState document;
    QString AppFolder;        // the folder of the files the program writes, ending in "/"
    QString HelpFolder;       // the folder of the usage text, ending in "/"
    QString OwnerLine;        // shown at the foot of the main window and printed on every page
    int16_t PerMetreRate = 0; // result list: rates per metre of interval when 1
    bool ratesPerMetre() const { return PerMetreRate == 1; }
    // The method the program started with (the settings file's, else 0). Every file of a run over
    // many files (result list, comment text, continuous print) is read into a record as it was at
    // start-up with this method, so that no file takes values from the one read before it.
    int16_t StartMethod = 0;
};

// The owner line of this build.
inline const QString DefaultOwnerLine = QStringLiteral("Hytrace 簡易揚水試験解析");
