// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/printcommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "cli/pagesession.h"
#include "core/session.h"
#include "sheet/datasheet.h"
#include "sheet/drawingsurface.h"

#include <QRegularExpression>
#include <cstdio>

namespace {

void usage(FILE *to)
{
    std::fputs(
        "使い方: hytrace-cli print --series FOLDER STEM FIRST LAST [--series ...] [--settings HYTSET.INI]\n"
        "                         -o OUT.pdf\n"
        "  連続印刷と同じように、各シリーズ (FOLDER/STEM + 番号 2 桁 + .HYT、FIRST から LAST まで) の\n"
        "  読めるファイルのデータシートを一頁ずつ OUT.pdf に書きます。ないファイル、読めないファイルは\n"
        "  飛ばします。シリーズは 5 つまで。印刷した数と飛ばした数を標準エラーに出します。\n"
        "  FIRST と LAST は整数。OUT は .pdf で終わる名前で、読むファイルと同じファイルには書きません。\n"
        "  一枚も印刷しなかったときは何も書き出しません (前からある OUT はそのまま)。\n"
        "  --settings  線の太さとグラフの色を読む設定ファイル\n"
        "終了コード: 0 書き出した, 1 設定ファイルか出力先の誤り・一枚も印刷しなかった,\n"
        "            2 使い方の誤り・OUT が読むファイルと同じ\n",
        to);
}

// Each sheet on the PDF as the printer gets it; a sheet that could not be drawn whole is named.
class PdfTarget : public HeadlessSheetTarget
{
public:
    PdfTarget(Session &session, PdfSurface &pdf) : HeadlessSheetTarget(session, pdf), m_session(session) {}
    void printSheet() override
    {
        HeadlessSheetTarget::printSheet();
        if (!lastOutcome().ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(m_session.document.CurrentFilePath),
                         qPrintable(lastOutcome().message()));
    }

private:
    Session &m_session;
};

// FIRST and LAST of every series are whole numbers the run can count with; the window would read "1.5"
// or "x" as some number, a command line would only hide a mistake that way.
bool rangesAreWhole(const PrintOptions &options)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    for (int s = 0; s < options.seriesCount; ++s) {
        const ContSeries &series = options.series[static_cast<size_t>(s)];
        int first = 0, last = 0;
        if (!whole.match(series.first).hasMatch() || !whole.match(series.last).hasMatch() ||
            !ContRange(series, &first, &last))
            return false;
    }
    return true;
}

// Every file the run reads: the settings file and the files of each series' numbers.
QStringList inputsOf(const PrintOptions &options)
{
    QStringList inputs;
    if (!options.settingsPath.isEmpty()) inputs << options.settingsPath;
    for (int s = 0; s < options.seriesCount; ++s) {
        const ContSeries &series = options.series[static_cast<size_t>(s)];
        int first = 0, last = -1;
        if (ContNumbersToPrint(series, &first, &last))
            inputs << NumberedSeriesPaths(series.folder, series.stem, first, last);
    }
    return inputs;
}

} // namespace

bool WriteSeriesPdf(const PrintOptions &options, ContinuousPrintCount *count, QString *error)
{
    Session session;
    if (!StartPageSession(session, 0, options.settingsPath, error)) return false;
    PdfSurface pdf(options.output);
    PdfTarget target(session, pdf);
    ContSeriesList series = options.series;
    *count = RunContinuousPrint(series, session.settings, session.test, session.document, target,
                                session.StartMethod);
    // An earlier file of the name must not pass for the result of this run.
    if (count->printed == 0) {
        pdf.discard();
        *error = QStringLiteral("印刷できる試験ファイルがありませんでした。") + options.output +
                 QStringLiteral(" には何も書き出していません。");
        return false;
    }
    QString why;
    if (!pdf.finish(&why)) {
        *error = OutputNotWritten(options.output, why);
        return false;
    }
    return true;
}

int RunPrint(const QStringList &args)
{
    PrintOptions options;
    ArgumentReader arg(args);
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) return ShowUsage(usage, stdout);
        if (a == u"--series" && arg.hasValues(4) && options.seriesCount < ContSeriesCount) {
            const QStringList v = *arg.takeValues(4);
            options.series[static_cast<size_t>(options.seriesCount++)] = {v[0], v[1], v[2], v[3]};
        } else if ((a == u"--settings" || a == u"-o") && arg.hasValues()) {
            (a == u"-o" ? options.output : options.settingsPath) = *arg.takeValue();
        } else {
            return ShowUsage(usage, stderr);
        }
    }
    if (options.seriesCount == 0 || !IsPdfName(options.output) || !rangesAreWhole(options)) {
        return ShowUsage(usage, stderr);
    }
    if (OutputIsAnInput(options.output, inputsOf(options))) return OutputIsInputExit;
    ContinuousPrintCount count;
    QString error;
    const bool written = WriteSeriesPdf(options, &count, &error);
    if (count.printed > 0 || count.skipped > 0)
        std::fprintf(stderr, "印刷 %d 件、飛ばしたファイル %d 件\n", count.printed, count.skipped);
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
