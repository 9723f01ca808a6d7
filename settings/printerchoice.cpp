// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/printerchoice.h"

#include "core/platform.h"
#include "core/settingsfile.h"
#include "settings/printerlayer.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>

QString KernelRelease()
{
    return Platform::SystemRelease();
}

bool OwnPrinterDialogForRelease(const QString &release)
{
    static const QRegularExpression version(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = version.match(release);
    if (!m.hasMatch()) return false;
    bool ok = false;
    const int major = m.captured(1).toInt(&ok);
    // A major number too long to read is certainly not below 5.
    return !ok || major >= 5;
}

QString ProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

void TakePrinterSetupFromSystem(Session &session, PrinterLayer &printers)
{
    PrinterSetup &p = session.printer;
    p.PrinterName = printers.deviceName();
    p.PaperSize = static_cast<int16_t>(printers.paperSize());
    p.PaperBin = static_cast<int16_t>(printers.paperBin());
    p.Orientation = static_cast<int16_t>(printers.orientation());
    p.Copies = 1;
}

void ApplyPrinterSetup(Session &session, PrinterLayer &printers)
{
    if (!session.PrinterApplyPending) return;
    const PrinterSetup &p = session.printer;
    printers.followDefaultPrinter();
    // A printer no longer installed leaves the default printer. Only the names are asked for: the
    // full list (drivers and ports) costs the start-up several round trips to the print system.
    printers.selectPrinter(p.PrinterName);
    // Each value the printer refuses is left as the printer has it.
    printers.setPaperSize(p.PaperSize);
    printers.setPaperBin(p.PaperBin);
    printers.setCopies(p.Copies);
    printers.setOrientation(p.Orientation);
}

QString PrepareSettingsAtStartUp(Session &session, const QString &release, const QString &appFolder)
{
    session.OwnPrinterDialog = OwnPrinterDialogForRelease(release);
    session.AppFolder = appFolder.endsWith(u'/') ? appFolder : appFolder + u'/';
    session.settings = AppSettings{};
    session.test.Method = 0;
    session.test.DefaultMethod = 0;
    session.StartMethod = 0;
    QString text = SettingsFileText(session);
    ReadSettingsText(session, text);
    ReplaceZeroPenWidths(session.settings);
    return text;
}

void TakePrinterChoiceAtStartUp(Session &session, PrinterLayer &printers, const QString &settingsText)
{
    TakePrinterSetupFromSystem(session, printers);
    // The file's printer lines over the system printer's values; its other lines were read already
    // and may have been changed since.
    Session fromFile;
    fromFile.printer = session.printer;
    ReadSettingsText(fromFile, settingsText);
    session.printer = fromFile.printer;
    if (session.OwnPrinterDialog) {
        session.PrinterApplyPending = true;
        ApplyPrinterSetup(session, printers);
        session.PrinterApplyPending = false;
    }
}

bool ShowSystemPrintSetupDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

void RunPrinterSettingsCommand(Session &session, PrinterLayer &printers, QWidget *parent,
                               const PrinterSettingsDialog &ownDialog,
                               const SystemPrintSetupDialog &systemDialog)
{
    printers.endDoc();
    if (session.OwnPrinterDialog) {
        if (ownDialog) ownDialog(session, printers, parent);
        ApplyPrinterSetup(session, printers);
    } else if (systemDialog && systemDialog(printers.printer(), parent)) {
        printers.takeChosenPrinter();
    }
    printers.endDoc();
}
