// SPDX-License-Identifier: GPL-3.0-or-later
// The stratum file (".CLM", and Corelith's ".CRL"): up to twenty rows of a depth and a layer name
// that name the ground layers of one borehole; and the stratum item list "BDXITEM.TXT".
#pragma once

#include <QString>
#include <QStringList>
#include <array>

inline constexpr int StratumSlots = 21; // rows 0..19 and the spare slot 20
inline constexpr int StratumRows = 20;

struct StratumTable
{
    std::array<float, StratumSlots> StratumDepth{}; // lower boundary of the layer, m; 0 = empty row
    std::array<QString, StratumSlots> StratumName;
};

// The stratum records of one running program.
struct StrataState
{
    StratumTable table;
    QString StratumFilePath; // the current stratum file; empty when none
};

// Reads the file at state.StratumFilePath into state.table. A missing file (or an empty path, or a
// folder) changes nothing. Otherwise all 21 slots are emptied and the rows are read as a stream of
// fields, a depth and a name each, into slots 0..20; the rest of a longer file is ignored. A malformed
// file keeps the rows read before the fault: the read ends at a depth that is not a number (or does
// not fit a single-precision value), at a row whose name is missing or has no closing quote, and a
// file that is not code page 932 text gives no rows at all.
void ReadStratumFile(StrataState &state);
// The rows of the file's decoded text into the table, after all 21 slots are emptied.
void ReadStratumText(const QString &text, StratumTable &table);
// Writes rows 0..19 to state.StratumFilePath, replacing the file atomically. Fails, leaving any
// earlier file untouched, when a name holds a double quote, a line break or a character code page 932
// cannot carry, or a depth is not finite; error then says which row and why.
bool WriteStratumFile(const StrataState &state, QString *error = nullptr);
// The twenty lines as they are written; empty with error set when the table cannot be written.
QString StratumFileText(const StratumTable &table, QString *error = nullptr);

// Table edits of the stratum editor.
void ClearStratumTable(StratumTable &table);
// Slot r is copied downwards: slots r+1..20 take the rows r..19, the row of slot 20 is lost.
void InsertStratumRow(StratumTable &table, int r);
// Slots r..19 take the rows r+1..20, the spare slot 20 becomes empty.
void DeleteStratumRow(StratumTable &table, int r);

// The path a chosen save name becomes: the extension is always ".CLM" in capitals. The text after the
// last dot of the file name is replaced; a file name without a dot gets ".CLM" appended.
QString StratumSavePath(const QString &chosen);

// The stratum item list: the layer names the editor offers, most recently used first.
inline constexpr int StratumItemSlots = 21; // slots 0..19 are shown and written back, 20 is held only
using StratumItemList = std::array<QString, StratumItemSlots>;

inline const QString StratumItemFileName = QStringLiteral("BDXITEM.TXT");
// The ten names a new item list starts with.
QStringList DefaultStratumItems();
// appFolder + "BDXITEM.TXT".
QString StratumItemFilePath(const QString &appFolder);
// Opening the editor: creates the file with the ten defaults when it does not exist, then reads its
// names in file order into slots 0..20; names after the 21st are dropped. A file that cannot be read as
// code page 932 text gives the ten defaults (the file itself is left as it is).
StratumItemList ReadStratumItemList(const QString &appFolder);
// The names of the file's decoded text in file order; the slots after the last name stay empty.
StratumItemList ReadStratumItemText(const QString &text);
// The lines the file is written with: the non-empty names of slots 0..19 the file can carry.
QString StratumItemListText(const StratumItemList &items);
// Closing the editor: replaces the file with the non-empty names of slots 0..19, one quoted name a
// line. Names the file cannot carry (a double quote, a line break, a character outside code page 932)
// are left out.
bool WriteStratumItemList(const QString &appFolder, const StratumItemList &items, QString *error = nullptr);
// Moves a name to the front of the list: the names before its earlier place move down by one and its
// earlier copy is removed; a name not in the list pushes every name down and drops slot 19. Slot 20
// is never touched. An empty name or the name already first changes nothing; false then.
bool MoveStratumItemToFront(StratumItemList &items, StratumItemList &backup, const QString &name);

// The row label of a slot 0..19, with the last digit as its access key: "(&1)" .. "(&9)", "(1&0)" ..
// "(1&9)", "(2&0)".
QString StratumRowLabel(int slot);
