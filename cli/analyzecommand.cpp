#include "analyzecommand.h"

#include "analysis.h"
#include "cliarguments.h"
#include "clioutput.h"
#include "testfile.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <cstdio>

namespace {

QJsonValue number(double v)
{
    if (!std::isfinite(v))
        return QJsonValue(QJsonValue::Null);
    // Nine significant digits: enough to tell every single-precision value apart.
    return QJsonValue(QString::number(v, 'g', 9).toDouble());
}

void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli analyze [--default-method 0|1] FILE...\n"
               "  試験ファイルを一つずつ読み、一覧表と同じように解析して、ファイルごとに\n"
               "  JSON オブジェクトを一行ずつ出力します。\n"
               "  --default-method  ヘッダのない古いファイルの計算法 (0 回復式, 1 簡易Jacob; 既定 0)\n"
               "終了コード: 0 すべて読めた, 1 読めないファイルがあった・出力が失われた, 2 使い方の誤り\n",
               to);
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
    if (!record.analysisImpossible())
        fitted = FitRecovery(record, result);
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
    return o;
}

int RunAnalyze(const QStringList &args)
{
    int exitCode = 0;
    AnalyzeOptions options;
    const std::optional<QStringList> files =
        ReadMethodAndFiles(args, usage, &options.defaultMethod, &exitCode);
    if (!files) return exitCode;
    for (const QString &f : *files) {
        const QJsonObject o = AnalyzeFile(f, options);
        if (!o.value(QStringLiteral("read")).toBool())
            exitCode = 1;
        // A line that does not arrive (a full disk under the redirection) ends the command: what
        // follows would be lost too.
        if (!WriteStandardOutput(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n')) return 1;
    }
    return exitCode;
}
