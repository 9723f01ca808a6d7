// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/printdatasheet.h"

#include "sheet/printersurface.h"
#include "ui/common/dialogs.h"

#include <algorithm>

DataSheetOutcome PrintDataSheet(Session &session, PrinterLayer &printer, Dialogs &dialogs,
                                const WindowFill &fill, const LineWidths &lineWidthInUse,
                                const QString &docName, QWidget *messageParent)
{
    PrinterSurface surface(printer);
    surface.DocName(docName);
    surface.ScaleMode(TwipUnits);
    DeriveFromWindow(session.test, session.analysis, fill);
    const DataSheetOutcome outcome = DrawDataSheet(
        {surface, session.test, session.analysis, session.settings, session.OwnerLine, 1.0f, lineWidthInUse});
    ShowDataSheetFailure(dialogs, messageParent, outcome);
    surface.EndDoc();
    return outcome;
}

QString DataSheetDocName(const QString &testPath)
{
    // Folders may be written with either separator.
    const qsizetype cut = std::max(testPath.lastIndexOf(u'/'), testPath.lastIndexOf(u'\\'));
    const QString name = testPath.mid(cut + 1);
    return name.isEmpty() ? QStringLiteral("データシート (新規データ)") : name;
}

void ShowDataSheetFailure(Dialogs &dialogs, QWidget *parent, const DataSheetOutcome &outcome)
{
    if (outcome.ok) return;
    dialogs.message(parent, QMessageBox::NoIcon, DataSheetMessageTitle, outcome.message(), QMessageBox::Ok);
}
