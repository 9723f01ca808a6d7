#include "analyzecommand.h"

#include "analysis.h"
#include "analysisdetails.h"
#include "cliarguments.h"
#include "testfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <cstdio>

namespace {

QJsonValue number(double v)
{
    if (!std::isfinite(v)) return QJsonValue(QJsonValue::Null);
    // Nine significant digits: enough to tell every single-precision value apart.
    return QJsonValue(QString::number(v, 'g', 9).toDouble());
}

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
               "      k_by_fit_points 近似点数 3 から使用する読みの数 (10 まで) ごとの k cm/sec\n"
               "                      (解析できない点数では null)\n"
               "終了コード: 0 すべて読めた, 1 読めないファイルがあった, 2 使い方の誤り\n",
               to);
}

// The readings, the windows of the fit and k by fit points.
void addDetails(QJsonObject &o, const TestRecord &record, const AnalysisResult &result, const FitDetails &fit)
{
    QJsonArray points;
    for (int i = 1; i <= record.RecRowCount; ++i) {
        const auto slot = static_cast<size_t>(i);
        points.append(QJsonObject{{QStringLiteral("row"), i},
                                  {QStringLiteral("time"), number(record.RecTime[slot])},
                                  {QStringLiteral("abscissa"), number(result.RecAbscissa[slot])},
                                  {QStringLiteral("residual"), number(result.RecResidual[slot])},
                                  {QStringLiteral("ignored"), record.RecIgnore[slot] != 0}});
    }
    o[QStringLiteral("points")] = points;
    QJsonArray windows;
    for (const FitWindow &w : fit.windows)
        windows.append(QJsonObject{{QStringLiteral("first_row"), w.firstReading},
                                   {QStringLiteral("last_row"), w.lastReading},
                                   {QStringLiteral("delta_s"), number(w.deltaS)},
                                   {QStringLiteral("intercept"), number(w.intercept)},
                                   {QStringLiteral("r2"), number(w.r2)}});
    o[QStringLiteral("windows")] = windows;
    const bool chosen = fit.chosen >= 0;
    o[QStringLiteral("chosen_window")] = chosen ? QJsonValue(fit.chosen) : QJsonValue(QJsonValue::Null);
    o[QStringLiteral("r2")] = chosen ? number(fit.windows[static_cast<size_t>(fit.chosen)].r2) : QJsonValue();
    QJsonObject byFitPoints;
    if (fit.failure != FitFailure::MarkedImpossible)
        for (const FitPointsConductivity &c : ConductivityByFitPoints(record, result))
            byFitPoints[QString::number(c.fitPoints)] = number(c.conductivity);
    o[QStringLiteral("k_by_fit_points")] = byFitPoints;
}

} // namespace

QJsonObject AnalyzeFile(const QString &path, const AnalyzeOptions &options)
{
    TestRecord record;
    ResetTestRecordAtStartUp(record, options.defaultMethod);
    AnalysisResult result;
    QJsonObject o;
    o[QStringLiteral("file")] = path;
    const TestFileReadResult read = ReadTestFile(path, record);
    o[QStringLiteral("read")] = read.ok;
    if (!read.ok) {
        o[QStringLiteral("error")] = read.error;
        return o;
    }
    DeriveFromRecord(record, result);
    bool fitted = false;
    FitDetails fit;
    if (record.analysisImpossible())
        fit.failure = FitFailure::MarkedImpossible;
    else
        fitted = FitRecovery(record, result, options.details ? &fit : nullptr);
    const double nan = std::nan("");
    o[QStringLiteral("variant")] = VariantName(read.variant);
    o[QStringLiteral("survey")] = record.SurveyName;
    o[QStringLiteral("borehole")] = record.BoreholeNo;
    o[QStringLiteral("test_kind")] = record.TestKind;
    o[QStringLiteral("method")] = record.Method;
    o[QStringLiteral("fit_points")] = number(record.FitPoints);
    o[QStringLiteral("analysable")] = !record.analysisImpossible();
    o[QStringLiteral("rate_rows")] = record.RateRowCount;
    o[QStringLiteral("rec_rows")] = record.RecRowCount;
    o[QStringLiteral("total_volume")] = number(result.TotalVolume);
    o[QStringLiteral("mean_rate")] = number(result.MeanRate);
    o[QStringLiteral("drawdown")] = number(result.Drawdown);
    o[QStringLiteral("delta_s")] = number(fitted ? result.DeltaS : nan);
    o[QStringLiteral("intercept")] = number(fitted ? result.Intercept : nan);
    o[QStringLiteral("rate_cm3s")] = number(fitted ? result.RateCm3s : nan);
    o[QStringLiteral("interval_length_cm")] = number(fitted ? result.IntervalLengthCm : nan);
    o[QStringLiteral("conductivity")] = number(fitted ? result.Conductivity : nan);
    o[QStringLiteral("rate_text")] = record.RateText;
    o[QStringLiteral("k_mantissa_text")] = record.KMantissaText;
    o[QStringLiteral("k_exponent_text")] = record.KExponentText;
    if (options.details) addDetails(o, record, result, fit);
    return o;
}

int RunAnalyze(const QStringList &args)
{
    int exitCode = 0;
    AnalyzeOptions options;
    const std::optional<QStringList> files =
        ReadMethodAndFiles(args, usage, &options.defaultMethod, &exitCode, &options.details);
    if (!files) return exitCode;
    for (const QString &f : *files) {
        const QJsonObject o = AnalyzeFile(f, options);
        if (!o.value(QStringLiteral("read")).toBool()) exitCode = 1;
        const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    return exitCode;
}
