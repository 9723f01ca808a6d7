#include "printcommand.h"

#include "cliarguments.h"
#include "datasheet.h"
#include "drawingsurface.h"
#include "pagesession.h"
#include "session.h"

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
        "  --settings  線の太さとグラフの色を読む設定ファイル\n"
        "終了コード: 0 書き出した, 1 設定ファイルか出力先の誤り, 2 使い方の誤り\n",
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

} // namespace

bool WriteSeriesPdf(const PrintOptions &options, ContinuousPrintCount *count, QString *error)
{
    Session session;
    if (!StartPageSession(session, 0, options.settingsPath, error)) return false;
    PdfSurface pdf(options.output);
    PdfTarget target(session, pdf);
    ContSeriesList series = options.series;
    *count = RunContinuousPrint(series, session.settings, session.test, session.document, target);
    QString why;
    if (!pdf.finish(&why)) {
        *error = QStringLiteral("出力ファイルを書けません: ") + options.output +
                 (why.isEmpty() ? QString() : u'\n' + why);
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
        if (arg.isHelp()) {
            usage(stdout);
            return 0;
        }
        if (a == u"--series" && arg.hasValues(4) && options.seriesCount < ContSeriesCount) {
            const QStringList v = *arg.takeValues(4);
            options.series[static_cast<size_t>(options.seriesCount++)] = {v[0], v[1], v[2], v[3]};
        } else if ((a == u"--settings" || a == u"-o") && arg.hasValues()) {
            (a == u"-o" ? options.output : options.settingsPath) = *arg.takeValue();
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (options.seriesCount == 0 || options.output.isEmpty()) {
        usage(stderr);
        return 2;
    }
    ContinuousPrintCount count;
    QString error;
    if (!WriteSeriesPdf(options, &count, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "印刷 %d 件、飛ばしたファイル %d 件\n", count.printed, count.skipped);
    return 0;
}
