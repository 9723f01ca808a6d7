// SPDX-License-Identifier: GPL-3.0-or-later
// The printer settings dialog: the printer, paper size, paper source, copies and orientation of the
// program's printer choice, on the installed printers.
#pragma once

#include "core/appsettings.h"
#include "core/session.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class EntryKeys;
class PrinterLayer;
class QLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

// The paper size codes in list order (1 to 15, then 0) and their names.
const QList<int> &PaperSizeCodes();
QString PaperSizeName(int code);
// The paper source codes in list order (1 to 11, 14, then 0) and their names.
const QList<int> &PaperBinCodes();
QString PaperBinName(int code);

// The code shown for a paper size or bin: 0 when outside 0 to 15 (sizes) or 0 to 14 (bins).
int ShownPaperSize(int code);
int ShownPaperBin(int code);

// The copies of the copies box's text: its number rounded, 1 when outside 1 to 999 or no number.
int CopiesOfText(const QString &text);

class FrmPDialog : public QDialog
{
    Q_OBJECT
public:
    FrmPDialog(PrinterSetup &setup, bool &applyPending, PrinterLayer &layer, QWidget *parent = nullptr);

    void accept() override;
    void reject() override;

    // The state the dialog would write on OK.
    int chosenPaperSize() const { return m_paperSize; }

private:
    // The sections of the form.
    QWidget *buildPrinterFrame();
    QWidget *buildPaperFrame();
    QLayout *buildCopiesRow(EntryKeys &keys);
    QWidget *buildOrientationFrame();
    void connectCopies();
    void connectLists();
    void showSetupAtOpening();

    void choosePrinter(const QString &name);
    void showPaperSize(int code);
    void showPaperBin(int code);
    void showOrientation(int orientation);
    void checkOrientation(int orientation); // checks the button of a portrait or landscape code
    void showCopies(int copies);

    PrinterSetup &m_setup;
    bool &m_applyPending;
    PrinterLayer &m_layer;
    const PrinterSetup m_setupAtOpening;
    QString m_printerName;
    int m_paperSize = 0;
    int m_paperBin = 0;
    int m_orientation = OrientationPortrait;
    bool m_barFollowsBox = false;

    QLabel *m_printerNameLabel = nullptr;
    QComboBox *m_printerList = nullptr;
    QLabel *m_driverLabel = nullptr;
    QLabel *m_portLabel = nullptr;
    QComboBox *m_paperList = nullptr;
    QComboBox *m_binList = nullptr;
    QLineEdit *m_copiesBox = nullptr;
    QScrollBar *m_copiesBar = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QLabel *m_orientationSample = nullptr;
};

// Shows the dialog modally on the session's printer choice; the printer-settings command's own dialog.
// It opens with PrinterApplyPending cleared and always closes with it set.
void RunPrinterDialog(Session &session, PrinterLayer &layer, QWidget *parent);
