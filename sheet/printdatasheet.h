// SPDX-License-Identifier: GPL-3.0-or-later
// The data sheet on the printer in use, as one page of its own print document.
#pragma once

#include "core/analysis.h"
#include "core/session.h"
#include "sheet/datasheet.h"

class Dialogs;
class PrinterLayer;
class QWidget;

// Re-derives the test's values from the main window's fill, draws the sheet at scale 1 with the given
// pens on the printer as a document of the given name (DataSheetDocName) and ends the document. A
// failed drawing shows its message (parent of the box) and still ends the document, so what was drawn
// prints.
DataSheetOutcome PrintDataSheet(Session &session, PrinterLayer &printer, Dialogs &dialogs,
                                const WindowFill &fill, const LineWidths &lineWidthInUse,
                                const QString &docName, QWidget *messageParent = nullptr);

// The print queue's name of a test's sheet: the name of its file ("BH1-01.HYT"), or "データシート
// (新規データ)" for a test that belongs to no file yet.
QString DataSheetDocName(const QString &testPath);

// The message box of a failed drawing (title "簡易揚水試験", OK); nothing for a drawing that succeeded.
void ShowDataSheetFailure(Dialogs &dialogs, QWidget *parent, const DataSheetOutcome &outcome);
