// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sheetcommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "cli/pagesession.h"
#include "core/entryform.h"
#include "core/session.h"
#include "core/testfile.h"
#include "sheet/datasheet.h"
#include "sheet/drawingsurface.h"

#include <cstdio>
#include <memory>

namespace {

void usage(FILE *to)
{
    std::fputs(
        "使い方: hytrace-cli sheet [--default-method 0|1] [--settings HYTSET.INI] FILE.HYT -o "
        "OUT.pdf|OUT.png\n"
        "  試験ファイルのデータシート (A4 縦) を PDF または PNG (150 dpi) に書き出します。\n"
        "  ファイルを開いて印刷したときと同じく、値は入力欄の桁に丸めて使います。\n"
        "  --default-method  ヘッダのない古いファイルの計算法 (0 回復式, 1 簡易Jacob; 既定 0)\n"
        "  --settings        線の太さとグラフの色を読む設定ファイル (既定値は 1, 2, 3, 3 と 9, 12, 12)\n"
        "終了コード: 0 書き出した, 1 読めない・描けない, 2 使い方の誤り・出力先が読むファイルと同じ\n",
        to);
}

} // namespace

bool WriteDataSheetFile(const SheetOptions &options, QString *error)
{
    Session session;
    if (!StartPageSession(session, options.defaultMethod, options.settingsPath, error)) return false;
    // The method given on the command line outweighs the settings file's.
    if (!options.settingsPath.isEmpty() && options.defaultMethodGiven)
        session.test.Method = session.test.DefaultMethod = session.StartMethod = options.defaultMethod;
    const TestFileReadResult read = ReadTestFile(options.input, session.test);
    if (!read.ok) {
        *error =
            read.error.isEmpty() ? QStringLiteral("試験ファイルを読めません: ") + options.input : read.error;
        return false;
    }

    const bool png = IsPngName(options.output);
    // The sheet is drawn in memory and put in place whole, so that a sheet that cannot be drawn or
    // written leaves an earlier file of the name as it was.
    std::unique_ptr<DrawingSurface> surface;
    if (png)
        surface = std::make_unique<ImageSurface>(QSizeF(A4WidthMm, A4HeightMm), 150.0);
    else
        surface = std::make_unique<PdfSurface>(options.output);
    // The file goes through the entry boxes as a printed file does, so the values are those the
    // program prints: rounded as the boxes show them, rows beyond the window's left out.
    HeadlessSheetTarget target(session, *surface);
    if (const QString leftOut = RowsLeftOutOfFormText(session.test); !leftOut.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(options.input), qPrintable(leftOut));
    ShowRecordInEntryBoxes(session.test, target);
    target.printSheet();
    const DataSheetOutcome &outcome = target.lastOutcome();
    if (!outcome.ok) {
        if (!png) static_cast<PdfSurface &>(*surface).discard();
        *error = outcome.message();
        return false;
    }
    QString why;
    bool written = false;
    if (png) {
        written = static_cast<ImageSurface &>(*surface).savePng(options.output, &why);
    } else {
        auto &pdf = static_cast<PdfSurface &>(*surface);
        written = pdf.finish(&why) && pdf.pagesEnded() > 0;
    }
    if (!written) {
        *error = OutputNotWritten(options.output, why);
        return false;
    }
    return true;
}

int RunSheet(const QStringList &args)
{
    SheetOptions options;
    ArgumentReader arg(args);
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) return ShowUsage(usage, stdout);
        if (a == u"--default-method") {
            const auto method = arg.takeDefaultMethod();
            if (!method) {
                return ShowUsage(usage, stderr);
            }
            options.defaultMethod = *method;
            options.defaultMethodGiven = true;
        } else if (a == u"--settings" || a == u"-o") {
            const auto value = arg.takeValue();
            if (!value) {
                return ShowUsage(usage, stderr);
            }
            (a == u"-o" ? options.output : options.settingsPath) = *value;
        } else if (a.startsWith(u'-') || !options.input.isEmpty()) {
            return ShowUsage(usage, stderr);
        } else {
            options.input = a;
        }
    }
    const bool knownOutput = IsPdfName(options.output) || IsPngName(options.output);
    if (options.input.isEmpty() || !knownOutput) {
        return ShowUsage(usage, stderr);
    }
    QStringList inputs{options.input};
    if (!options.settingsPath.isEmpty()) inputs << options.settingsPath;
    if (OutputIsAnInput(options.output, inputs)) return OutputIsInputExit;
    QString error;
    if (!WriteDataSheetFile(options, &error)) {
        const QByteArray text = error.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
        return 1;
    }
    return 0;
}
