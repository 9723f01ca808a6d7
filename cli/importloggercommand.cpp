// SPDX-License-Identifier: GPL-3.0-or-later
#include "importloggercommand.h"

#include "analysis.h"
#include "cliarguments.h"
#include "loggerfile.h"
#include "loggerimport.h"
#include "numbers.h"
#include "testfile.h"
#include "textfile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <optional>
#include <variant>

namespace {
void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli import-logger LOGGER --into TEST.HYT -o OUT.HYT [OPTIONS]\n"
               "  水位計 (ロガー) のファイル LOGGER から TEST.HYT の回復水位を取り込み、OUT.HYT に HYT002 "
               "形式で書きます。\n"
               "  TEST.HYT のほかの値は変わりません。OUT.HYT は書き終えてから置き換えます。\n"
               "  --column N              値の列 (時刻の列を除き、ファイルの順に 1 から; 既定は 1)\n"
               "  --value level|head|kpa  値の意味: 水位 GL-m (既定) / センサー上の水頭 m / 水圧 kPa\n"
               "  --sensor-depth METRES   センサーの深度 GL-m (head と kpa で必要)\n"
               "  --casing METRES         ケーシング天端の地上高 m (level がケーシング天端からの水位のとき)\n"
               "  --stop auto|\"YYYY-MM-DD hh:mm:ss\"|SECONDS\n"
               "                          揚水 (注水) を止めた時刻: 自動 "
               "(既定)、日時、または最初のデータからの秒数\n"
               "  --times preset|every=MINUTES\n"
               "                          読み取り時刻: 規定時間 (既定) または MINUTES 分ごと (29 行まで)\n"
               "  --average SECONDS       各読み取り時刻の前後 SECONDS/2 秒のデータの平均を水位にする "
               "(既定 0: 平均しない)\n"
               "  --stable-level          t'=0 のデータを試験中安定水位にする\n"
               "  使った停止時刻を標準エラーに \"stop: 時刻 (line 行番号)\" の 1 行で出力します。\n"
               "  終了コード: 0 成功、1 読み取りまたは取り込みの失敗、2 使い方の誤り\n",
               to);
}

int usageError(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    return ShowUsage(usage, stderr);
}

struct Options
{
    QString logger, into, out;
    int column = 1;
    LoggerConversion conversion;
    bool sensorGiven = false;
    QString stop = QStringLiteral("auto");
    ReadingTimes times;
    bool stableLevel = false;
};

// The options, or the exit code of a usage error or of --help.
std::variant<Options, int> readOptions(const QStringList &args)
{
    Options o;
    ArgumentReader arg(args);
    QStringList files;
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) return ShowUsage(usage, stdout);
        if (!a.startsWith(u"-") || a == u"-") {
            files << a;
            continue;
        }
        if (a == u"--stable-level") {
            o.stableLevel = true;
            continue;
        }
        const std::optional<QString> value = arg.takeValue();
        if (!value) return usageError("オプションの値がありません。");
        if (a == u"--into") {
            o.into = *value;
        } else if (a == u"-o") {
            o.out = *value;
        } else if (a == u"--column") {
            bool ok = false;
            o.column = value->toInt(&ok);
            if (!ok || o.column < 1) return usageError("--column には 1 以上の整数を指定してください。");
        } else if (a == u"--value") {
            if (*value == u"level")
                o.conversion.kind = LoggerValueKind::Level;
            else if (*value == u"head")
                o.conversion.kind = LoggerValueKind::Head;
            else if (*value == u"kpa")
                o.conversion.kind = LoggerValueKind::Pressure;
            else
                return usageError("--value は level、head、kpa のどれかです。");
        } else if (a == u"--sensor-depth") {
            const auto m = ParseNumber(*value);
            if (!m) return usageError("--sensor-depth には数値を指定してください。");
            o.conversion.sensorDepth = *m;
            o.sensorGiven = true;
        } else if (a == u"--casing") {
            const auto m = ParseNumber(*value);
            if (!m) return usageError("--casing には数値を指定してください。");
            o.conversion.casing = *m;
        } else if (a == u"--stop") {
            static const QRegularExpression dateTime(
                QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}[ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
            if (*value != u"auto" && !ParseNumber(*value) && !dateTime.match(*value).hasMatch())
                return usageError("--stop は auto、\"YYYY-MM-DD hh:mm:ss\" または秒数です。");
            o.stop = *value;
        } else if (a == u"--times") {
            if (*value == u"preset") {
                o.times.preset = true;
            } else if (value->startsWith(u"every=")) {
                const auto minutes = ParseNumber(value->mid(6));
                if (!minutes || !(NumberOfText(FormatMask(*minutes, Mask::D2)) > 0))
                    return usageError("--times every= には 0.01 以上の分数を指定してください。");
                o.times.preset = false;
                o.times.everyMinutes = *minutes;
            } else {
                return usageError("--times は preset か every=MINUTES です。");
            }
        } else if (a == u"--average") {
            const auto seconds = ParseNumber(*value);
            if (!seconds || !(*seconds >= 0))
                return usageError("--average には 0 以上の秒数を指定してください。");
            o.times.averageSeconds = *seconds;
        } else {
            return usageError("知らないオプションです。");
        }
    }
    if (files.size() != 1 || o.into.isEmpty() || o.out.isEmpty())
        return usageError("LOGGER、--into TEST.HYT と -o OUT.HYT を指定してください。");
    o.logger = files[0];
    if (o.conversion.kind != LoggerValueKind::Level && !o.sensorGiven)
        return usageError("--value head と kpa には --sensor-depth が必要です。");
    if (IsSameFile(o.out, o.logger) || IsSameFile(o.out, o.into))
        return usageError("OUT.HYT に LOGGER や TEST.HYT と同じファイルは指定できません。");
    return o;
}

int importError(const QString &file, const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(why));
    return 1;
}
} // namespace

int RunImportLogger(const QStringList &args)
{
    const std::variant<Options, int> read = readOptions(args);
    if (const int *code = std::get_if<int>(&read)) return *code;
    const Options &o = std::get<Options>(read);

    TestRecord record;
    ResetTestRecordAtStartUp(record, 0);
    const TestFileReadResult test = ReadTestFile(o.into, record);
    if (!test.ok) return importError(o.into, test.error);

    LoggerData data;
    const LoggerReadResult logger = ReadLoggerFile(o.logger, data);
    if (!logger.ok) return importError(o.logger, logger.error);
    if (static_cast<size_t>(o.column) > data.valueColumns.size())
        return importError(o.logger,
                           QStringLiteral("値の列は %1 列しかありません。").arg(data.valueColumns.size()));
    const DepthSeries series = MakeDepthSeries(data, static_cast<size_t>(o.column - 1), o.conversion);
    if (series.size() == 0) return importError(o.logger, QStringLiteral("選んだ列に値がありません。"));

    StopResult stop;
    if (o.stop == u"auto") {
        stop = DetectStop(series, record.TestKind);
    } else {
        std::optional<double> seconds = ParseNumber(o.stop);
        if (!seconds) {
            seconds =
                data.timeForm == LoggerTimeForm::DateTime ? LoggerSecondsOf(data, o.stop) : std::nullopt;
            if (!seconds)
                return importError(
                    o.logger, QStringLiteral(
                                  "このファイルの時刻は日時ではないので、--stop は秒数で指定してください。"));
        }
        stop = StopAtSeconds(series, *seconds, record.TestKind);
    }
    if (!stop.ok) return importError(o.logger, stop.error);
    const size_t sample = series.sample[stop.index];
    std::fprintf(stderr, "stop: %s (line %d)\n", qPrintable(data.timeText(sample)), data.lines[sample]);

    const RecoveryImport readings = RecoveryReadings(series, stop.index, o.times, o.stableLevel);
    if (readings.rows == 0)
        return importError(o.logger, QStringLiteral("停止後、最初の読み取り時刻までのデータがありません。"));
    ApplyRecoveryImport(record, readings);
    // The result texts of the test written: the readings are new, the texts read with them are not.
    AnalysisResult derived;
    DeriveFromRecord(record, derived);
    StoreResultTexts(record, derived);
    QString error;
    if (!WriteTestFile(o.out, record, &error)) return importError(o.out, error);
    return 0;
}
