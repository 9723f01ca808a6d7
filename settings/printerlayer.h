// SPDX-License-Identifier: GPL-3.0-or-later
// Our small platform layer over Qt Print Support: the installed printers (CUPS queues), the printer in
// use, its paper size and bin by the program's codes, copies and orientation, and the end of the print
// document (one document = one print job).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QPainter;

// The queue's name of a print document that was given none.
inline const QString DefaultPrintDocName = QStringLiteral("簡易揚水試験");

struct InstalledPrinter
{
    QString deviceName; // the CUPS queue name
    QString driverName; // make and model
    QString port;       // location or device URI
};

class PrinterLayer
{
public:
    PrinterLayer();
    ~PrinterLayer();
    PrinterLayer(const PrinterLayer &) = delete;
    PrinterLayer &operator=(const PrinterLayer &) = delete;

    // The installed printers in the system's order.
    QList<InstalledPrinter> installedPrinters() const;
    // Their device names only, without asking each for its driver and port.
    QStringList installedPrinterNames() const;

    // The printer in use follows the system's default printer.
    void followDefaultPrinter();
    // The installed printer with this device name becomes the printer in use; false (nothing changes)
    // when none is installed under that name.
    bool selectPrinter(const QString &deviceName);
    // The printer's device was chosen on the printer itself (the system's print dialog): it becomes the
    // printer in use with the values set on it.
    void takeChosenPrinter();
    QString deviceName() const;
    QString driverName() const;
    QString port() const;

    // Paper size code (1..15 as the printer settings dialog lists them, 9 = A4; other Windows paper ids
    // as Qt knows them, 256 for a custom size), 0 when the size has no code. Code 14 (folio) is the
    // 8 1/2 x 13 inch sheet. Setting refuses a size the queue lacks (a PDF file takes every size).
    int paperSize() const;
    bool setPaperSize(int code);
    // Paper bin code (1..14, 7 = automatic), 0 when unknown; a queue that names no tray of its own
    // reports 7. Every queue takes 7; a named tray (1 upper, 2 lower, 3 middle, 4 manual, 5 envelope,
    // 11 large capacity, 14 cassette) only a queue that has it, and it goes with the job. Codes without
    // a tray name in the print system (6, 8, 9, 10, 12, 13, 15) are refused.
    int paperBin() const;
    bool setPaperBin(int code);
    // Copies: setting refuses less than one, and any change while a document is open.
    int copies() const;
    bool setCopies(int copies);
    // 1 portrait, 2 landscape.
    int orientation() const;
    bool setOrientation(int orientation);

    // The device the pages go to. A painter begun on it starts the print document.
    QPrinter &printer();
    // Redirects the printer in use to a PDF file (hytrace-cli and tests); an empty path goes back to
    // the selected queue.
    void setOutputPdf(const QString &path);

    // The name the next print document carries in the print queue (cups-pdf names its file by it, a
    // PDF file keeps it as its title). The document that begins next takes it; one begun without a
    // name of its own is called by the program's name, never by the one before.
    void setDocName(const QString &name);
    QString docName() const;

    // The painter on the current print document, begun on first use; nullptr when it cannot begin.
    QPainter *painter();
    // Ends the current print document, if any: what was drawn since the last end prints as one job.
    void endDoc();
    bool documentOpen() const;

private:
    struct Impl;
    // The printer is made on first use: asking the print system for the default queue and its facts
    // takes tens of milliseconds, which the program's start-up spends after its window is painted.
    Impl &impl() const;
    mutable std::unique_ptr<Impl> d;
};
