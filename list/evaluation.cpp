// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/evaluation.h"

#include "core/analysis.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/testfile.h"
#include "list/csvlist.h"
#include "strata/stratumfile.h"

#include <algorithm>
#include <cmath>

namespace {
QString padLeft(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

QString twoDecimals(float value)
{
    return padLeft(FormatMask(value, Mask::D2), 6);
}

// The name found by walking the named rows down to the one whose depth ends the walk.
QString walkName(const StratumTable &table, const std::function<bool(float depth)> &stopsAt)
{
    QString name;
    for (int i = 0; i < StratumRows; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (table.StratumName[slot].isEmpty()) continue;
        name = table.StratumName[slot];
        if (stopsAt(table.StratumDepth[slot])) break;
    }
    return name;
}
} // namespace

void KeepRunSelection(ListRun &run)
{
    if (run.writeSelectionFile) {
        // A selection file that cannot be written (a read-only folder) does not stop the run: the
        // selection is kept in memory all the same.
        SaveListSelection(run.boxes, run.list, run.session.AppFolder);
    } else {
        CopyListSelection(run.boxes, run.list);
    }
}

QString StratumText(const StratumTable &table, float top, float bottom)
{
    QString upper = walkName(table, [top](float depth) { return top < depth; });
    const QString lower = walkName(table, [bottom](float depth) { return bottom <= depth; });
    if (upper == lower) return upper;
    return upper + u'～' + lower;
}

QString KExponentJoin(bool exponentE)
{
    return exponentE ? QStringLiteral("E") : QStringLiteral("×10");
}

ListLine MakeListLine(const TestRecord &record, const AnalysisResult &analysis,
                      const ListLineOptions &options, const StratumTable &table)
{
    ListLine line;
    line[ColBorehole] = record.BoreholeNo;
    line[ColDepthTop] = twoDecimals(record.DepthTop) + u'～';
    line[ColDepthBottom] = twoDecimals(record.DepthBottom);

    const float rate = ListRate(record, analysis, options.perMetre);
    if (!std::isfinite(rate))
        line[ColRate] = QStringLiteral("       － "); // no pumping time, or an interval of no length
    else if (record.isInjection())
        line[ColRate] = padLeft(u'(' + FormatMask(rate, Mask::D3), 8) + u')';
    else
        line[ColRate] = padLeft(FormatMask(rate, Mask::D3), 8) + u' ';

    if (record.analysisImpossible()) {
        line[ColKMantissa] = QStringLiteral("    －  ");
        line[ColKExponent] = QStringLiteral("  ");
    } else {
        line[ColKMantissa] = record.KMantissaText + KExponentJoin(options.exponentE);
        line[ColKExponent] = record.KExponentText;
    }

    line[ColStableLevel] = twoDecimals(record.StableLevel);
    line[ColRecoveryLevel] = twoDecimals(LastRecoveryLevel(record));
    if (options.withStratum) line[ColStratum] = StratumText(table, record.DepthTop, record.DepthBottom);
    return line;
}

int WalkSelection(ListRun &run, const std::function<bool(int row)> &visit)
{
    return WalkSelection(run, [&visit](int row, FitFailure) { return visit(row); });
}

int WalkSelection(ListRun &run, const std::function<bool(int row, FitFailure failure)> &visit)
{
    TestRecord &record = run.session.test;
    AnalysisResult &analysis = run.session.analysis;
    int leftOut = 0;
    bool keeping = true;
    int r = 0;
    SeriesWalk walk{.record = record,
                    .document = run.session.document,
                    .startMethod = run.session.StartMethod,
                    .busyText = QStringLiteral(" の計算中"),
                    .status = run.status};
    walk.folderChanged = [&run, &r](const QString &folder) {
        if (run.folderChanged) run.folderChanged(r, folder);
    };
    // Each file starts from empty reading tables, the file before it or not.
    walk.beforeRead = [&record] {
        record.RateTime.fill(0);
        record.RateVolume.fill(0);
        record.RecTime.fill(0);
        record.RecLevel.fill(0);
    };
    walk.file = [&](bool read) {
        if (!read) return;
        DeriveFromRecord(record, analysis);
        FitDetails fit;
        if (record.analysisImpossible())
            fit.failure = FitFailure::MarkedImpossible;
        else
            FitRecovery(record, analysis, &fit);
        if (keeping)
            keeping = visit(r, fit.failure);
        else
            ++leftOut;
    };
    for (r = 0; r < ListRowCount; ++r) {
        ListSelectionRow &row = run.boxes.rows[static_cast<size_t>(r)];
        if (row.Stem.isEmpty()) continue;
        if (!row.StratumFile.isEmpty()) {
            run.strata.StratumFilePath = row.StratumFile;
            ReadStratumFile(run.strata);
        }
        WalkNumberedSeries(row.Folder, row.Stem, FirstFileNumber, LastFileNumber, walk);
        if (run.status) run.status(ListIdleStatus);
    }
    return leftOut;
}

QString UnreadableTestFilesNotice(const ListBoxes &boxes)
{
    QStringList names;
    QStringList folders;
    for (const ListSelectionRow &row : boxes.rows) {
        const QString folder = NumberedTestFolder(row.Folder);
        if (row.Stem.isEmpty() || folders.contains(folder)) continue;
        folders << folder;
        for (const QString &name : NamesNotUtf8In(folder).unreadable)
            if (name.endsWith(QStringLiteral(".HYT"), Qt::CaseInsensitive)) names << folder + name;
    }
    if (names.isEmpty()) return QString();
    return QStringLiteral(
               "次の試験ファイルは、名前が UTF-8 でもシフトJIS(コードページ932)でもないため読めず、"
               "載せていません。名前を変えてください。\n") +
           names.join(u'\n');
}

void EvaluateResultList(ListOutput output, ListRun &run)
{
    ListState &list = run.list;
    list.LineCount = 0;
    list.BoreholeWidth = 0;
    list.LinesLeftOut = 0;
    for (ListLine &line : list.Lines)
        line.fill(QString());
    list.CsvRows.fill(QString());
    KeepRunSelection(run);

    const bool perMetre = run.session.ratesPerMetre();
    const bool exponentE = output == ListOutput::Text && run.session.settings.writesExponentE();
    list.LinesLeftOut = WalkSelection(run, [&](int r) {
        const TestRecord &record = run.session.test;
        const bool withStratum = !run.boxes.rows[static_cast<size_t>(r)].StratumFile.isEmpty();
        list.BoreholeWidth = std::max(list.BoreholeWidth, static_cast<int>(record.BoreholeNo.size()));
        const auto slot = static_cast<size_t>(list.LineCount);
        list.Lines[slot] =
            MakeListLine(record, run.session.analysis, {perMetre, exponentE, withStratum}, run.strata.table);
        list.CsvRows[slot] = CsvListRow(record, run.session.analysis, perMetre, list.Lines[slot][ColStratum],
                                        run.session.document.CurrentFilePath);
        ++list.LineCount;
        return list.LineCount < MaxListLines;
    });

    if (output == ListOutput::Printed) {
        if (run.printedList) run.printedList();
    } else if (run.textList) {
        run.textList();
    }
}
