// The printer settings dialog: the printer, paper size, paper source, copies and orientation of the
// program's printer choice, on the installed printers.
#pragma once

#include "appsettings.h"
#include "session.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class PrinterLayer;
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
    int chosenPaperSize() const { return paperSize_; }
    int chosenPaperBin() const { return paperBin_; }
    int chosenOrientation() const { return orientation_; }

private:
    void choosePrinter(const QString &name);
    void showPaperSize(int code);
    void showPaperBin(int code);
    void showOrientation(int orientation);
    void showCopies(int copies);

    PrinterSetup &setup_;
    bool &applyPending_;
    PrinterLayer &layer_;
    const PrinterSetup saved_;
    QString currentName_;
    int paperSize_ = 0;
    int paperBin_ = 0;
    int orientation_ = 1;
    bool followingBox_ = false;

    QComboBox *printerList_ = nullptr;
    QLabel *driver_ = nullptr;
    QLabel *port_ = nullptr;
    QComboBox *paperList_ = nullptr;
    QComboBox *binList_ = nullptr;
    QLineEdit *copiesBox_ = nullptr;
    QScrollBar *copiesBar_ = nullptr;
    QRadioButton *portrait_ = nullptr;
    QRadioButton *landscape_ = nullptr;
    QLabel *sample_ = nullptr;
};

// Shows the dialog modally on the session's printer choice; the printer-settings command's own dialog.
// It opens with PrinterApplyPending cleared and always closes with it set.
void RunPrinterDialog(Session &session, PrinterLayer &layer, QWidget *parent);
