// The data sheet on the printer in use, as one page of its own print document.
#pragma once

#include "analysis.h"
#include "datasheet.h"
#include "session.h"

class Dialogs;
class PrinterLayer;
class QWidget;

// Re-derives the test's values from the main window's fill, draws the sheet at scale 1 with the given
// pens on the printer and ends the document. A failed drawing shows its message (parent of the box)
// and still ends the document, so what was drawn prints.
DataSheetOutcome PrintDataSheet(Session &session, PrinterLayer &printer, Dialogs &dialogs,
                                const WindowFill &fill, const LineWidths &lineWidthInUse,
                                QWidget *messageParent = nullptr);

// The message box of a failed drawing (title "簡易揚水試験", OK); nothing for a drawing that succeeded.
void ShowDataSheetFailure(Dialogs &dialogs, QWidget *parent, const DataSheetOutcome &outcome);
