#include "printdatasheet.h"

#include "dialogs.h"
#include "printersurface.h"

DataSheetOutcome PrintDataSheet(Session &session, PrinterLayer &printer, Dialogs &dialogs,
                                const WindowFill &fill, const LineWidths &lineWidthInUse,
                                QWidget *messageParent)
{
    PrinterSurface surface(printer);
    surface.ScaleMode(1);
    DeriveFromWindow(session.test, session.analysis, fill);
    const DataSheetOutcome outcome = DrawDataSheet(
        {surface, session.test, session.analysis, session.settings, session.OwnerLine, 1.0f, lineWidthInUse});
    ShowDataSheetFailure(dialogs, messageParent, outcome);
    surface.EndDoc();
    return outcome;
}

void ShowDataSheetFailure(Dialogs &dialogs, QWidget *parent, const DataSheetOutcome &outcome)
{
    if (outcome.ok) return;
    dialogs.message(parent, QMessageBox::NoIcon, DataSheetMessageTitle, outcome.message(), QMessageBox::Ok);
}
