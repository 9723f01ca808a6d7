#include "printersteps.h"

#include "printerlayer.h"

#include <QStringList>
#include <QSysInfo>

namespace PrinterSteps {

bool OwnPrinterDialogOnThisSystem()
{
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    return parts.value(0).toInt() >= 5;
}

void TakeFromSystem(PrinterLayer &layer, PrinterSetup &setup)
{
    setup.PrinterName = layer.deviceName();
    setup.PaperSize = static_cast<int16_t>(layer.paperSize());
    setup.PaperBin = static_cast<int16_t>(layer.paperBin());
    setup.Orientation = static_cast<int16_t>(layer.orientation());
    setup.Copies = 1;
}

void Apply(const Session &session, PrinterLayer &layer)
{
    if (!session.PrinterApplyPending)
        return;
    const PrinterSetup &p = session.printer;
    layer.followDefaultPrinter();
    layer.selectPrinter(p.PrinterName);
    layer.setPaperSize(p.PaperSize);
    layer.setPaperBin(p.PaperBin);
    layer.setCopies(p.Copies);
    layer.setOrientation(p.Orientation);
}

} // namespace PrinterSteps
