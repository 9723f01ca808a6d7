// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own printer choice: whether it is in force (by the operating system's version), taking
// it from the system printer, making it the printer in use, and the printer-settings command.
#pragma once

#include "core/session.h"

#include <QString>
#include <functional>

class PrinterLayer;
class QPrinter;
class QWidget;

// The running kernel's release, e.g. "6.1.0-18-amd64"; on Windows its version, e.g. "10.0.19045".
QString KernelRelease();

// The operating system's version decides whether the program's own printer dialog and printer choice
// are in force: a release whose major.minor is 5.0 or more. A release that does not begin with a
// version number counts as older.
bool OwnPrinterDialogForRelease(const QString &release);

// The program's own folder, ending in "/" (the application object must exist).
QString ProgramFolder();

// PrinterSetup from the printer in use (at start-up the system's default printer): its device name,
// paper size, paper bin and orientation, and one copy.
void TakePrinterSetupFromSystem(Session &session, PrinterLayer &printers);

// Makes PrinterSetup the printer in use when PrinterApplyPending is set (it stays set): the system's
// default printer, replaced by the first installed printer whose device name is PrinterName; then paper
// size, bin, copies and orientation in this order, each one the printer refuses skipped, without a
// message.
void ApplyPrinterSetup(Session &session, PrinterLayer &printers);

// The settings steps of start-up, in their order: OwnPrinterDialog from the release, AppFolder, the
// defaults of AppSettings and the settings file, zero pen widths replaced. The printer choice the file
// holds comes into force only with TakePrinterChoiceAtStartUp, which gets the file's text returned here
// (empty without a file).
QString PrepareSettingsAtStartUp(Session &session, const QString &release, const QString &appFolder);

// The printer steps of start-up, in their order: PrinterSetup from the system printer, the printer
// choice of the settings file over it (each value the file names), and that choice applied when it is
// in force. The result is that of taking the system printer before the settings file is read.
void TakePrinterChoiceAtStartUp(Session &session, PrinterLayer &printers, const QString &settingsText);

// The program's own printer settings dialog, shown modally. It opens with PrinterApplyPending cleared
// and closes with it set.
using PrinterSettingsDialog = std::function<void(Session &session, PrinterLayer &printers, QWidget *parent)>;

// The system's print set-up dialog on the printer, shown modally; true when the user accepted it, and
// then the printer chosen there is set on the printer.
using SystemPrintSetupDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;

// Qt's print dialog in set-up use: printer, paper and orientation, no page range; its accept button
// reads "OK".
bool ShowSystemPrintSetupDialog(QPrinter &printer, QWidget *parent);

// The printer-settings command of the main window and the result list: ends any print document before
// and after. With OwnPrinterDialog it shows ownDialog, then applies PrinterSetup; otherwise it shows
// the system's dialog, whose choice becomes the printer in use (cancelling it changes nothing).
void RunPrinterSettingsCommand(Session &session, PrinterLayer &printers, QWidget *parent,
                               const PrinterSettingsDialog &ownDialog,
                               const SystemPrintSetupDialog &systemDialog = ShowSystemPrintSetupDialog);
