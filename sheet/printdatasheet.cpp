#include "printdatasheet.h"

#include "printersurface.h"
#include "sheetmessage.h"

DataSheetOutcome PrintDataSheet(Session &session, PrinterLayer &printer, const WindowFill &fill,
                                const LineWidths &lineWidthInUse, QWidget *messageParent)
{
    PrinterSurface surface(printer);
    surface.ScaleMode(1);
    DeriveFromWindow(session.test, session.analysis, fill);
    const DataSheetOutcome outcome = DrawDataSheet(
        {surface, session.test, session.analysis, session.settings, session.OwnerLine, 1.0f, lineWidthInUse});
    ShowDataSheetFailure(messageParent, outcome);
    surface.EndDoc();
    return outcome;
}

void ShowDataSheetFailure(QWidget *parent, const DataSheetOutcome &outcome)
{
    if (outcome.ok) return;
    ShowSheetMessage(parent, {QMessageBox::NoIcon, DataSheetMessageTitle, outcome.message()});
}
