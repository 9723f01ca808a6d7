// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analyzecommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "core/analysis.h"
#include "core/analysisdetails.h"
#include "core/certainty.h"
#include "core/testfile.h"

#include "cli/jsonwriter.h"

#include <cmath>
#include <cstdio>

namespace {

void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli analyze [--default-method 0|1] [--details] FILE...\n"
               "  試験ファイルを一つずつ読み、一覧表と同じように解析して、ファイルごとに\n"
               "  JSON オブジェクトを一行ずつ出力します。\n"
               "  --default-method  ヘッダのない古いファイルの計算法 (0 回復式, 1 簡易Jacob; 既定 0)\n"
               "  --details         解析の詳細も出力します:\n"
               "      points          回復水位の読み (row 読みの番号, time t' (簡易Jacob では t) 分,\n"
               "                      abscissa t/t' または t', residual s' m, ignored 解析に使用しない)\n"
               "      windows         試した近似区間 (first_row, last_row, delta_s cm/対数1周期,\n"
               "                      intercept cm, r2 決定係数; すべて同じ s' の区間では null)\n"
               "      chosen_window   ΔS' を与えた区間の windows での位置 (0 から; なければ null)\n"
               "      r2              その区間の決定係数\n"
               "      delta_s_se      ΔS' の標準誤差 cm/対数1周期 (読みが 2 点の区間では null)\n"
               "      k_low, k_high   k の 95%信頼区間 cm/sec (ΔS' の区間から Student の t で求める;\n"
               "                      ないときは null, k_high は ΔS' の区間が 0 に届くときも null)\n"
               "      k_by_fit_points 近似点数 3 から使用する読みの数 (10 まで) ごとの k cm/sec\n"
               "                      (解析できない点数では null)\n"
               "      reason          解析できない理由 (データシートと同じ。回復水位が変化しない、\n"
               "                      読みがない、など; 解析できるときは null)\n"
               "終了コード: 0 すべて読めた, 1 読めないファイルがあった・出力が失われた, 2 使い方の誤り\n",
               to);
}

// The keys of k_by_fit_points.
const char *fitPointsKey(int count)
{
    static const char *const keys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    static_assert(LastSensitivityFitPoints < 11);
    return keys[count];
}

// The readings, the windows of the fit and k by fit points.
void addDetails(JsonObjectWriter &o, const TestRecord &record, const AnalysisResult &result,
                const FitDetails &fit)
{
    JsonObjectWriter item;
    std::string points = "[";
    for (int i = 1; i <= record.RecRowCount; ++i) {
        if (i > 1) points += ',';
        const auto slot = static_cast<size_t>(i);
        // In the order of the keys, as the object is written.
        item.addRounded("abscissa", result.RecAbscissa[slot]);
        item.add("ignored", record.isIgnored(slot));
        item.addRounded("residual", result.RecResidual[slot]);
        item.add("row", i);
        item.addRounded("time", record.RecTime[slot]);
        item.takeInto(points);
    }
    o.addJson("points", points += ']');
    std::string windows = "[";
    for (const FitWindow &w : fit.windows) {
        if (windows.size() > 1) windows += ',';
        item.addRounded("delta_s", w.deltaS);
        item.add("first_row", w.firstReading);
        item.addRounded("intercept", w.intercept);
        item.add("last_row", w.lastReading);
        item.addRounded("r2", w.r2);
        item.takeInto(windows);
    }
    o.addJson("windows", windows += ']');
    if (fit.chosen >= 0) {
        o.add("chosen_window", fit.chosen);
        o.addRounded("r2", fit.windows[static_cast<size_t>(fit.chosen)].r2);
    } else {
        o.addNull("chosen_window");
        o.addNull("r2");
    }
    if (fit.failure != FitFailure::MarkedImpossible)
        for (const FitPointsConductivity &c : ConductivityByFitPoints(record, result))
            item.addRounded(fitPointsKey(c.fitPoints), c.conductivity);
    o.addJson("k_by_fit_points", item.take());
    // Why not, in the data sheet's words.
    if (record.analysisImpossible())
        o.add("reason", NotAnalysableReason(record, result, result.MeanRate));
    else
        o.addNull("reason");
}

} // namespace

QByteArray AnalyzeFile(const QString &path, const AnalyzeOptions &options, bool *read)
{
    TestRecord record;
    ResetTestRecordAtStartUp(record, options.defaultMethod);
    AnalysisResult result;
    JsonObjectWriter o;
    o.add("file", path);
    const TestFileReadResult file = ReadTestFile(path, record);
    *read = file.ok;
    o.add("read", file.ok);
    if (!file.ok) {
        o.add("error", file.error);
        return o.take();
    }
    DeriveFromRecord(record, result);
    bool fitted = false;
    FitDetails fit;
    if (record.analysisImpossible())
        fit.failure = FitFailure::MarkedImpossible;
    else
        fitted = FitRecovery(record, result, options.details ? &fit : nullptr);
    const auto ifFitted = [fitted](double v) { return fitted ? v : std::nan(""); };
    o.add("variant", VariantName(file.variant));
    o.add("survey", record.SurveyName);
    o.add("borehole", record.BoreholeNo);
    o.add("test_kind", static_cast<int>(record.TestKind));
    o.add("method", static_cast<int>(record.Method));
    o.addRounded("fit_points", record.FitPoints);
    o.add("analysable", !record.analysisImpossible());
    o.add("rate_rows", record.RateRowCount);
    o.add("rec_rows", record.RecRowCount);
    o.addRounded("total_volume", result.TotalVolume);
    o.addRounded("mean_rate", result.MeanRate);
    o.addRounded("drawdown", result.Drawdown);
    o.addRounded("delta_s", ifFitted(result.DeltaS));
    o.addRounded("intercept", ifFitted(result.Intercept));
    o.addRounded("rate_cm3s", ifFitted(result.RateCm3s));
    o.addRounded("interval_length_cm", ifFitted(result.IntervalLengthCm));
    o.addRounded("conductivity", ifFitted(result.Conductivity));
    o.add("rate_text", record.RateText);
    o.add("k_mantissa_text", record.KMantissaText);
    o.add("k_exponent_text", record.KExponentText);
    if (options.details) {
        addDetails(o, record, result, fit);
        const ConductivityInterval interval = ConductivityBounds(record, result);
        o.addRounded("delta_s_se", interval.deltaSStdError);
        o.addRounded("k_low", interval.kLow);
        o.addRounded("k_high", interval.kHigh);
    }
    return o.take();
}

int RunAnalyze(const QStringList &args)
{
    int exitCode = 0;
    AnalyzeOptions options;
    const std::optional<QStringList> files =
        ReadMethodAndFiles(args, usage, &options.defaultMethod, &exitCode, &options.details);
    if (!files) return exitCode;
    for (const QString &f : *files) {
        bool read = false;
        QByteArray line = AnalyzeFile(f, options, &read);
        if (!read) exitCode = 1;
        line += '\n';
        // A line that does not arrive (a full disk under the redirection) ends the command: what
        // follows would be lost too.
        if (!WriteStandardOutput(line)) return 1;
    }
    return exitCode;
}
