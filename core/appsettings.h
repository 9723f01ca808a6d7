// SPDX-License-Identifier: GPL-3.0-or-later
// The program's options kept between runs in "HYTSET.INI", and the program's own printer choice.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The fields hold the settings file's numbers as they were read; the flags are on when they hold 1,
// which the accessors below read.
struct AppSettings
{
    int16_t A4Locked = 0; // 1: printing paths set A4 portrait first
    // [1..3] frame pens thin/medium/thick, [4] the ds' marker
    std::array<int16_t, 5> LineWidth{0, 1, 2, 3, 3};
    // [1] grid, [2] points, [3] fitted line; palette 0..15
    std::array<int16_t, 4> GraphColor{0, 9, 12, 12};
    int16_t KExponentStyle = 0;    // 0: 1.23x10-5, 1: 1.23E-5 in the text result list
    int16_t KeepDeltaSInGraph = 1; // 1: widen the graph's scale to keep the ds' marker inside

    bool locksA4Portrait() const { return A4Locked == 1; }
    void setLocksA4Portrait(bool on) { A4Locked = on ? 1 : 0; }
    bool writesExponentE() const { return KExponentStyle == 1; }
    bool keepsDeltaSInGraph() const { return KeepDeltaSInGraph == 1; }
};

// The widest pen the sheet is drawn with: 12 pixels of the 600 dpi the widths are counted in, half a
// millimetre, the broadest pen of technical drawing; the tables and the graph's grid (lines 2 mm apart
// near the end of a decade) stay readable. A wider one covers them (32767 pixels blacken the page).
inline constexpr int MaxPenWidth = 12;

// The pen of a width setting: the graph options accept any 16-bit width, 0 and negative ones too, and
// the settings file keeps it as it is; but a pen is drawn at least one pixel and at most MaxPenWidth
// pixels wide.
inline int UsablePenWidth(int16_t width)
{
    return width < 1 ? 1 : (width > MaxPenWidth ? MaxPenWidth : width);
}

// The paper size code of A4 and the orientation codes, as the printer settings and the settings file
// keep them.
inline constexpr int PaperSizeA4 = 9;
inline constexpr int OrientationPortrait = 1;
inline constexpr int OrientationLandscape = 2;

// The printer choice; in force only when OwnPrinterDialog is true.
struct PrinterSetup
{
    QString PrinterName; // device name (CUPS queue); empty: the system's current printer
    int16_t PaperSize = PaperSizeA4;
    int16_t PaperBin = 7;
    int16_t Copies = 1;
    int16_t Orientation = OrientationPortrait; // OrientationPortrait or OrientationLandscape
};
