// SPDX-License-Identifier: GPL-3.0-or-later
// The result list evaluation: walks the numbered test files of the selection rows, reads and
// analyses each one that exists, looks up its stratum and stores one preformatted list line.
#pragma once

#include "core/analysis.h"
#include "core/numberedseries.h"
#include "core/testfile.h"
#include "list/listselection.h"
#include "list/liststate.h"

#include <QString>
#include <functional>

struct Session;
struct StrataState;
struct StratumTable;

inline const QString &ListIdleStatus = SeriesIdleStatus;

// What an evaluation of the result list gives: the printed list (its pages and preview) or the text
// result list (a text or CSV file).
enum class ListOutput { Printed, Text };

// What an evaluation works on and whom it tells.
struct ListRun
{
    Session &session;
    StrataState &strata;
    ListState &list;
    ListBoxes &boxes;                            // the window's boxes; a folder gains its trailing "/" here
    bool writeSelectionFile = true;              // false for the command-line tool
    std::function<void(const QString &)> status; // the status line's new text
    std::function<void(int row, const QString &folder)> folderChanged; // a folder gained its "/"
    std::function<void()> printedList; // ListOutput::Printed hands over here (the list pages and preview)
    std::function<void()> textList;    // ListOutput::Text hands over here (the text result list)
};

// The first step of the list and the comment text: the boxes become the selection, saved in the
// selection file unless the run has writeSelectionFile off (then only kept in memory).
void KeepRunSelection(ListRun &run);

// The stratum text of the interval top..bottom in rows 0..19 of the table: the top name, or the top
// name, "～" and the bottom name when they differ. Empty when the table has no named row.
QString StratumText(const StratumTable &table, float top, float bottom);

// What joins the k mantissa and its exponent: "E" when exponentE is set, "×10" otherwise.
QString KExponentJoin(bool exponentE);

// How a list line is written.
struct ListLineOptions
{
    bool perMetre = false;    // the rate per metre of interval (PerMetreRate 1)
    bool exponentE = false;   // k as "1.23E-5" instead of "1.23×10-5"
    bool withStratum = false; // the stratum text from the table (the row names a stratum file)
};

// The nine texts of one list line for the loaded, analysed test.
ListLine MakeListLine(const TestRecord &record, const AnalysisResult &analysis,
                      const ListLineOptions &options, const StratumTable &table);

// The walk over the selection rows shared by the list and the comment text: for every existing
// file that reads, the record (each file read into a record as at start-up with the session's
// StartMethod) and the analysis hold the file and visit(row) is called. visit returns
// false when it keeps no more files; the walk then only counts (the return value) the readable
// files it could not keep.
int WalkSelection(ListRun &run, const std::function<bool(int row)> &visit);
// The same walk, telling visit also why the file's fit gave no k (FitFailure::None when it gave one).
int WalkSelection(ListRun &run, const std::function<bool(int row, FitFailure failure)> &visit);

// The test files (".HYT") in the folders of the rows with a stem whose names the program cannot read,
// being neither UTF-8 nor code page 932: they are in no list. The words that tell the user which, one
// name a line; empty when there are none.
QString UnreadableTestFilesNotice(const ListBoxes &boxes);

// Evaluation for the printed list or the text result list: saves the selection, fills the list line
// table and hands over. Files beyond the table's 201 lines are counted in LinesLeftOut.
void EvaluateResultList(ListOutput output, ListRun &run);
