// SPDX-License-Identifier: GPL-3.0-or-later
// The records of the result list: the five selection rows with their title, the table of
// preformatted list lines of the last evaluation, and the clay-ground choice of the comment text.
//
// The rate per metre (Session::PerMetreRate) and the exponent style of k
// (Session::settings.KExponentStyle) are process-wide and live in the Session.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int ListRowCount = 5;    // selection rows 0..4
inline constexpr int MaxListLines = 201;  // list lines 0..200
inline constexpr int ListColumnCount = 9; // texts of one list line
inline constexpr int FirstFileNumber = 0; // a row stands for its files "00" ..
inline constexpr int LastFileNumber = 99; // .. "99"

inline const QString DefaultListTitle = QStringLiteral("表　　簡易揚水試験結果一覧");
inline const QString ListSelectionFileName = QStringLiteral("HYTLIST.DAT");

// One selection row: the folder of its test files, the file-name stem in front of the two-digit
// number, and the full path of its stratum file. An empty stem marks a row that takes no part.
struct ListSelectionRow
{
    QString Folder;
    QString Stem;
    QString StratumFile;
};

using ListSelection = std::array<ListSelectionRow, ListRowCount>;

// Columns of a list line.
enum ListColumn : int {
    ColBorehole = 0,      // BoreholeNo as stored in the file
    ColDepthTop = 1,      // top depth "0.00", padded left to 6, then "～"
    ColDepthBottom = 2,   // bottom depth "0.00", padded left to 6
    ColRate = 3,          // rate, 9 characters: "   1.500 " (pumping) or "  (1.500)" (injection)
    ColKMantissa = 4,     // mantissa and "×10" or "E"; "    －  " when the test cannot be analysed
    ColKExponent = 5,     // exponent; two blanks when the test cannot be analysed
    ColStableLevel = 6,   // stable level "0.00", padded left to 6
    ColRecoveryLevel = 7, // last recovery level "0.00", padded left to 6
    ColStratum = 8,       // stratum text; empty when the row has no stratum file
};

using ListLine = std::array<QString, ListColumnCount>;

struct ListState
{
    ListSelection Selection; // the rows of the last evaluation (or of the selection file)
    QString ListTitle = DefaultListTitle;

    // The list line table, filled anew by every evaluation.
    int LineCount = 0; // lines filled, 0..MaxListLines
    std::array<ListLine, MaxListLines> Lines;
    std::array<QString, MaxListLines> CsvRows; // the same lines with plain values, for spreadsheets
    int BoreholeWidth = 0; // characters of the longest BoreholeNo of the lines; 0 when none
    int LinesLeftOut = 0;  // readable files of the last evaluation beyond the table's end

    int16_t ClayGround = 0; // 1: the comment text words k for clay ground

    bool clayGround() const { return ClayGround == 1; }
};
