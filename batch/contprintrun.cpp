// SPDX-License-Identifier: GPL-3.0-or-later
#include "contprintrun.h"

#include "numbers.h"
#include "testfile.h"

#include <cmath>
#include <limits>

namespace {

QString boxName(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// A number box of a series as the run reads it: the number of its text, rounded to a whole number.
bool wholeNumber(const QString &text, int *n)
{
    const double v = RoundHalfEven(NumberOfText(text));
    if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())) return false;
    *n = static_cast<int>(v);
    return true;
}

} // namespace

QString ContFileName(const QString &stem, int n)
{
    return NumberedTestFileName(stem, n);
}

bool ContRange(const ContSeries &series, int *first, int *last)
{
    return wholeNumber(series.first, first) && wholeNumber(series.last, last);
}

void ShowRecordInEntryBoxes(const TestRecord &record, ContinuousPrintTarget &target)
{
    // The boxes' change rules write back into the record as they go; the texts come from a copy.
    const TestRecord r = record;
    target.setEntryBox(QStringLiteral("bvno"), r.BoreholeNo);
    // A file without a fit-point count is shown with the usual four.
    target.setEntryBox(QStringLiteral("TxtKinji"),
                       FormatMask(r.FitPoints == 0 ? 4.0f : r.FitPoints, Mask::Whole));
    target.setEntryBox(QStringLiteral("dept(0)"), FormatMask(r.DepthTop, Mask::D2));
    target.setEntryBox(QStringLiteral("dept(1)"), FormatMask(r.DepthBottom, Mask::D2));
    target.setEntryBox(QStringLiteral("prewl(0)"), FormatMask(r.InitialLevel, Mask::D2));
    const QString stable = FormatMask(r.StableLevel, Mask::D2);
    target.setEntryBox(QStringLiteral("prewl(1)"), stable);
    for (int i = 1; i <= WindowRateRows; ++i) {
        const bool shownRow = i <= r.RateRowCount;
        target.setEntryBox(boxName("t1", i), shownRow ? FormatMask(r.RateTime[i], Mask::D1) : QString());
        target.setEntryBox(boxName("q1", i), shownRow ? FormatMask(r.RateVolume[i], Mask::D3) : QString());
    }
    target.setEntryBox(QStringLiteral("t2(0)"), QStringLiteral("0.00"));
    target.setEntryBox(QStringLiteral("wl2(0)"), ApplyMask(stable, Mask::D3));
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        const bool shownRow = i <= r.RecRowCount;
        target.setEntryBox(boxName("t2", i), shownRow ? FormatMask(r.RecTime[i], Mask::D2) : QString());
        target.setEntryBox(boxName("wl2", i), shownRow ? FormatMask(r.RecLevel[i], Mask::D3) : QString());
    }
}

ContinuousPrintCount RunContinuousPrint(ContSeriesList &series, const AppSettings &settings,
                                        TestRecord &record, DocumentState &document,
                                        ContinuousPrintTarget &target, int16_t startMethod)
{
    ContinuousPrintCount count;
    if (settings.locksA4Portrait()) target.lockA4();
    for (int s = 0; s < ContSeriesCount; ++s) {
        ContSeries &sr = series[static_cast<size_t>(s)];
        int first = 0, last = -1;
        if (!sr.stem.isEmpty() && ContRange(sr, &first, &last)) {
            for (int n = first; n <= last; ++n) {
                const QString folder = NumberedTestFolder(sr.folder);
                if (folder != sr.folder) {
                    sr.folder = folder;
                    target.setFolderBox(s, folder);
                }
                const QString name = NumberedTestFileName(sr.stem, n);
                const QString path = sr.folder + name;
                document.CurrentFilePath = path;
                target.showStatus(name + ContStatusPrinting);
                if (ReadTestFileAsAtStartUp(path, record, startMethod).ok) {
                    if (record.FitPoints == 0) record.FitPoints = 4;
                    ShowRecordInEntryBoxes(record, target);
                    target.printSheet();
                    ++count.printed;
                } else {
                    ++count.skipped;
                }
                target.showStatus(ContStatusIdle);
            }
        }
        target.showStatus(ContStatusIdle);
    }
    if (count.printed > 0) document.DocumentPath.clear();
    return count;
}
