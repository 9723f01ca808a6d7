// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/contprintrun.h"

#include "core/numbers.h"
#include "core/testfile.h"

#include <cmath>
#include <limits>

namespace {

// A number box of a series as the run reads it: the number of its text, rounded to a whole number.
bool wholeNumber(const QString &text, int *n)
{
    const double v = RoundHalfEven(NumberOfText(text));
    if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())) return false;
    *n = static_cast<int>(v);
    return true;
}

} // namespace

bool ContRange(const ContSeries &series, int *first, int *last)
{
    return wholeNumber(series.first, first) && wholeNumber(series.last, last);
}

bool ContNumbersToPrint(const ContSeries &series, int *first, int *last)
{
    return !series.stem.isEmpty() && ContRange(series, first, last);
}

void ShowRecordInEntryBoxes(const TestRecord &record, ContinuousPrintTarget &target)
{
    // The texts are all taken before the boxes' change rules write back into the record.
    for (const EntryBoxText &box : RecordBoxTexts(record))
        target.setEntryBox(box.key, box.text);
}

ContinuousPrintCount RunContinuousPrint(ContSeriesList &series, const AppSettings &settings,
                                        TestRecord &record, DocumentState &document,
                                        ContinuousPrintTarget &target, int16_t startMethod)
{
    ContinuousPrintCount count;
    if (settings.locksA4Portrait()) target.lockA4();
    int s = 0;
    SeriesWalk walk{.record = record,
                    .document = document,
                    .startMethod = startMethod,
                    .busyText = ContStatusPrinting,
                    .status = [&target](const QString &text) { target.showStatus(text); }};
    walk.folderChanged = [&target, &s](const QString &folder) { target.setFolderBox(s, folder); };
    walk.file = [&](bool read) {
        if (!read) {
            ++count.skipped;
            return;
        }
        ShowRecordInEntryBoxes(record, target);
        target.printSheet();
        ++count.printed;
    };
    for (s = 0; s < ContSeriesCount; ++s) {
        ContSeries &sr = series[static_cast<size_t>(s)];
        int first = 0, last = -1;
        if (ContNumbersToPrint(sr, &first, &last)) WalkNumberedSeries(sr.folder, sr.stem, first, last, walk);
        target.showStatus(ContStatusIdle);
    }
    if (count.printed > 0) document.DocumentPath.clear();
    return count;
}
