// SPDX-License-Identifier: GPL-3.0-or-later
// What the print system tells of one printer beyond Qt's printer information, and the tray a print job
// asks for: CUPS on Linux (printqueue_cups.cpp), the Windows spooler on Windows (printqueue_windows.cpp).
// Trays go by the program's paper bin codes, which are Windows' own (1 upper, 2 lower, 3 middle,
// 4 manual, 5 envelope, 6 manual envelope, 7 automatic, 8 tractor, 9 small format, 10 large format,
// 11 large capacity, 14 cassette, 15 form source).
#pragma once

#include <QList>
#include <QString>
#include <optional>

class QPrinter;
class QPrinterInfo;

struct QueueFacts
{
    QString deviceUri;             // CUPS: the device URI; Windows: the port
    QList<int> bins;               // the trays the printer offers, by their codes
    std::optional<int> defaultBin; // the printer's own default tray; 0 when it has no code
};

// The facts of the queue; empty ones when the print system cannot tell.
QueueFacts AskQueueFacts(const QString &queue);

// Where the printer is, as the printer settings dialog shows it (場所): its location, else its device
// URI (CUPS); its port (Windows).
QString PortOf(const QPrinterInfo &printer);
QString PortOf(const QPrinterInfo &printer, const QueueFacts &facts);

// Whether a job can ask the print system for the tray of this code at all.
bool PrintSystemNamesBin(int code);

// Makes the job of the printer ask for the tray (0 or 7: the queue's own choice), beyond the paper
// source set on the printer itself.
void AskBinForJob(QPrinter &printer, int code);
