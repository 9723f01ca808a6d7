// The printer steps of start-up and shut-down, until the printer choice of the settings library
// provides them: taking the system printer's values, applying the program's choice, and the system
// version that decides whether the program's own printer dialog is in force.
#pragma once

#include "session.h"

class PrinterLayer;

namespace PrinterSteps {

// True when the system's major.minor version is 5 or more (here the kernel version).
bool OwnPrinterDialogOnThisSystem();

// PrinterName, PaperSize, PaperBin and Orientation from the printer in use; Copies 1.
void TakeFromSystem(PrinterLayer &layer, PrinterSetup &setup);

// With PrinterApplyPending set: the printer in use follows the default printer, then becomes the
// installed printer named PrinterName when there is one, and takes paper size, bin, copies and
// orientation where it accepts them.
void Apply(const Session &session, PrinterLayer &layer);

} // namespace PrinterSteps
