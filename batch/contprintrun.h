// SPDX-License-Identifier: GPL-3.0-or-later
// The continuous print run: the data sheets of up to five numbered series of test files, one print
// document a sheet. The run itself knows nothing of windows; it drives a target that shows each test in
// the entry form (EntryForm, the main window's boxes), shows the status line and prints the sheet.
#pragma once

#include "core/analysis.h"
#include "core/appsettings.h"
#include "core/entryform.h"
#include "core/numberedseries.h"
#include "core/session.h"
#include "core/testfile.h"
#include "core/testrecord.h"

#include <QString>
#include <array>

inline constexpr int ContSeriesCount = 5;

// One series as its four boxes hold it: folder, file-name stem, first and last number.
struct ContSeries
{
    QString folder;
    QString stem;
    QString first = QStringLiteral("00");
    QString last = QStringLiteral("99");
};
using ContSeriesList = std::array<ContSeries, ContSeriesCount>;

inline const QString &ContStatusIdle = SeriesIdleStatus;
inline const QString ContStatusPrinting = QStringLiteral(" の印刷中");

// What the run drives.
class ContinuousPrintTarget
{
public:
    virtual ~ContinuousPrintTarget() = default;
    // Sets the text of one of the entry form's boxes; the box's change rule stores the value in the
    // test record and marks the test modified.
    virtual void setEntryBox(const EntryKey &key, const QString &text) = 0;
    // The folder box of a series gained its trailing "/".
    virtual void setFolderBox(int series, const QString &text) = 0;
    // The status line; shown at once, while the run still holds the thread.
    virtual void showStatus(const QString &text) = 0;
    // A4 portrait on the printer in use (the run asks for it when A4Locked is on).
    virtual void lockA4() = 0;
    // Prints the sheet of the test the entry boxes show as one print document.
    virtual void printSheet() = 0;
};

struct ContinuousPrintCount
{
    int printed = 0;
    int skipped = 0; // numbers whose file was missing or could not be read
};

// The number range of a series from its boxes; false when a number lies outside -32768..32767 (the
// series then prints nothing). first > last is a valid, empty range.
bool ContRange(const ContSeries &series, int *first, int *last);
// The numbers a series prints: its range, false for a series without a stem or out of range.
bool ContNumbersToPrint(const ContSeries &series, int *first, int *last);

// Shows the record in the entry boxes as opening the file shows it (RecordBoxTexts), so a printed file
// gives the sheet the file gives when opened and printed. The survey name, the notes, the options and
// the marks stay as the form holds them.
void ShowRecordInEntryBoxes(const TestRecord &record, ContinuousPrintTarget &target);

// The whole run. Each file is read into a record as it is at start-up with startMethod (the method
// the program started with), so that a file that does not carry every field (an "HYTM01" file has no
// method and no fit points) takes nothing from the file before it; a file that reads becomes the
// record. Every path tried becomes document.CurrentFilePath. When at least one sheet was printed,
// document.DocumentPath is emptied: the window now shows the last printed test, and a later save must
// ask for a name instead of writing it over the document that was open before.
ContinuousPrintCount RunContinuousPrint(ContSeriesList &series, const AppSettings &settings,
                                        TestRecord &record, DocumentState &document,
                                        ContinuousPrintTarget &target, int16_t startMethod);
