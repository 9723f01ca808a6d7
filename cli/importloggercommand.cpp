// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/importloggercommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "core/analysis.h"
#include "core/loggerfile.h"
#include "core/loggerimport.h"
#include "core/loggerstop.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "core/textfile.h"

#include <QRegularExpression>
#include <cstdio>
#include <optional>
#include <variant>

namespace {
void usage(FILE *to)
{
    std::fputs(
        "使い方: hytrace-cli import-logger LOGGER --into TEST.HYT -o OUT.HYT [OPTIONS]\n"
        "        hytrace-cli import-logger LOGGER --columns\n"
        "  水位計 (ロガー) のファイル LOGGER から TEST.HYT の回復水位を取り込み、OUT.HYT に HYT002 "
        "形式で書きます。\n"
        "  TEST.HYT のほかの値は変わりません (取り込む行の無視の印は外します)。OUT.HYT "
        "は書き終えてから置き換え、\n"
        "  - のときは標準出力に書きます。\n"
        "  読めるファイル: Solinst Levelogger (CSV、Gold の CSV、.xle)、In-Situ Win-Situ 5 (CSV)、Van Essen "
        "Diver\n"
        "  (.MON、Diver-Office の CSV)、HOBOware (CSV)、日時・時刻・経過時間と値の表 "
        "(カンマ、タブ、セミコロン、空白)。\n"
        "  --columns               見つけた列 (番号、名前、種類と単位、最初の値; 既定の列の番号に *) を\n"
        "                          表示して終わります\n"
        "  --column N|NAME         値の列 (時刻の列を除き、ファイルの順に 1 から、または列名; "
        "既定は水位・水頭・\n"
        "                          圧力を示す最初の列)\n"
        "  --value level|head|pressure\n"
        "                          値の意味: 水位 GL-m / センサー上の水頭 / センサーの水圧 (既定は列名から;\n"
        "                          kpa は単位 kPa の pressure)\n"
        "  --unit UNIT             値の単位 (m cm mm ft in kPa Pa hPa bar mbar psi mH2O cmH2O inH2O; "
        "既定はファイルから)\n"
        "  --sensor-depth METRES   センサーの深度 GL-m (head と pressure で必要)\n"
        "  --casing METRES         ケーシング天端の地上高 m (level がケーシング天端からの水位のとき)\n"
        "  --baro FILE             大気圧を含む圧力から引く気圧計のファイル (日時で合わせて補間)\n"
        "  --atmosphere KPA        大気圧を含む圧力から引く一定の大気圧 kPa\n"
        "  --stop auto|\"YYYY-MM-DD hh:mm:ss\"|SECONDS\n"
        "                          揚水 (注水) を止めた時刻: 自動 "
        "(既定)、日時、または最初のデータからの秒数\n"
        "  --times preset|every=MINUTES\n"
        "                          読み取り時刻: 規定時間 (既定) または MINUTES 分ごと (29 行まで)\n"
        "  --average auto|0|SECONDS\n"
        "                          各読み取りの水位の取り方: auto (既定) は t' の 1/2 倍から 2 "
        "倍までのデータに\n"
        "                          log t' に対する放物線を当てはめた t' での値 "
        "(データの終わりが窓の中にあると\n"
        "                          きは t' の前後を同じ比で狭め、4 点未満なら前後 2 点の間の直線; "
        "初めの速い\n"
        "                          回復は鋭いまま、後のゆっくりした回復は雑音を除いて)、0 は前後 2 点の間の\n"
        "                          直線、SECONDS は前後 SECONDS/2 秒のデータの平均\n"
        "  --stable-level          t'=0 のデータを試験中安定水位にする\n"
        "  使った停止時刻を標準エラーに \"stop: 時刻 (line 行番号)\" の 1 "
        "行で、外した無視の印、飛ばした値や\n"
        "  読み取り時刻をその後に出力します。\n"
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
    QString logger, into, out, baro;
    QString column;
    bool columns = false;
    LoggerChoice choice;
    QString stop = QStringLiteral("auto");
    ReadingTimes times;
    bool stableLevel = false;
};

std::optional<LoggerUnit> unitOption(const QString &text)
{
    const auto u = ParseUnit(text);
    if (!u || u->unit == LoggerUnit::Unknown) return std::nullopt;
    return u->unit;
}

// The options, or the exit code of a usage error or of --help.
std::variant<Options, int> readOptions(const QStringList &args)
{
    Options o;
    ArgumentReader arg(args);
    QStringList files;
    bool pressureInKpa = false;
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
        if (a == u"--columns") {
            o.columns = true;
            continue;
        }
        const std::optional<QString> value = arg.takeValue();
        if (!value) return usageError("オプションの値がありません。");
        if (a == u"--into") {
            o.into = *value;
        } else if (a == u"-o") {
            o.out = *value;
        } else if (a == u"--column") {
            if (value->trimmed().isEmpty())
                return usageError("--column には列の番号か名前を指定してください。");
            o.column = *value;
        } else if (a == u"--value") {
            if (*value == u"level")
                o.choice.kind = LoggerValueKind::Level;
            else if (*value == u"head")
                o.choice.kind = LoggerValueKind::Head;
            else if (*value == u"pressure")
                o.choice.kind = LoggerValueKind::Pressure;
            else if (*value == u"kpa")
                o.choice.kind = LoggerValueKind::Pressure, pressureInKpa = true;
            else
                return usageError("--value は level、head、pressure (kpa) のどれかです。");
        } else if (a == u"--unit") {
            o.choice.unit = unitOption(*value);
            if (!o.choice.unit)
                return usageError(
                    "--unit は m cm mm ft in kPa Pa hPa bar mbar psi mH2O cmH2O inH2O のどれかです。");
        } else if (a == u"--sensor-depth") {
            const auto m = ParseNumber(*value);
            if (!m) return usageError("--sensor-depth には数値を指定してください。");
            o.choice.sensorDepth = *m;
        } else if (a == u"--casing") {
            const auto m = ParseNumber(*value);
            if (!m) return usageError("--casing には数値を指定してください。");
            o.choice.casing = *m;
        } else if (a == u"--baro") {
            o.baro = *value;
            o.choice.atmosphere.source = LoggerAtmosphere::Source::Barometer;
        } else if (a == u"--atmosphere") {
            const auto kpa = ParseNumber(*value);
            if (!kpa || !(*kpa > 0)) return usageError("--atmosphere には大気圧を kPa で指定してください。");
            o.choice.atmosphere = {LoggerAtmosphere::Source::Constant, *kpa, nullptr};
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
            const auto seconds = *value == u"auto" ? std::optional<double>(-1) : ParseNumber(*value);
            if (!seconds || (*seconds < 0 && *value != u"auto"))
                return usageError("--average には auto か 0 以上の秒数を指定してください。");
            o.times.level = *seconds < 0    ? ReadingLevel::Smoothed
                            : *seconds == 0 ? ReadingLevel::Interpolated
                                            : ReadingLevel::Mean;
            o.times.meanSeconds = std::max(0.0, *seconds);
        } else {
            return usageError("知らないオプションです。");
        }
    }
    if (pressureInKpa && !o.choice.unit) o.choice.unit = LoggerUnit::Kilopascal;
    if (o.columns) {
        if (files.size() != 1) return usageError("--columns には LOGGER を 1 つ指定してください。");
        o.logger = files[0];
        return o;
    }
    if (files.size() != 1 || o.into.isEmpty() || o.out.isEmpty())
        return usageError("LOGGER、--into TEST.HYT と -o OUT.HYT を指定してください。");
    o.logger = files[0];
    if (o.choice.kind && *o.choice.kind != LoggerValueKind::Level && !o.choice.sensorDepth)
        return usageError("--value head と pressure には --sensor-depth が必要です。");
    if (IsSameFile(o.out, o.logger) || IsSameFile(o.out, o.into) ||
        (!o.baro.isEmpty() && IsSameFile(o.out, o.baro)))
        return usageError("OUT.HYT に LOGGER、TEST.HYT、--baro のファイルと同じファイルは指定できません。");
    return o;
}

int importError(const QString &file, const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(why));
    return 1;
}

// The columns found, one a line: number, name, what it measures and its unit, the first values.
int listColumns(const LoggerData &data)
{
    QString text = LoggerLayoutText(data) + QLatin1Char('\n');
    const std::optional<size_t> chosen = DefaultLoggerColumn(data);
    for (size_t c = 0; c < data.valueColumns.size(); ++c)
        text += QStringLiteral("%1%2\t%3\t%4\t%5\n")
                    .arg(c + 1)
                    .arg(chosen && *chosen == c ? QStringLiteral("*") : QString())
                    .arg(data.valueColumns[c].name, LoggerColumnText(data.valueColumns[c]),
                         LoggerFirstValues(data, c));
    return WriteStandardOutput(text.toUtf8()) ? 0 : 1;
}
} // namespace

int RunImportLogger(const QStringList &args)
{
    std::variant<Options, int> read = readOptions(args);
    if (const int *code = std::get_if<int>(&read)) return *code;
    Options &o = std::get<Options>(read);

    LoggerData data;
    const LoggerReadResult logger = ReadLoggerFile(o.logger, data);
    if (!logger.ok) return importError(o.logger, logger.error);
    if (o.columns) return listColumns(data);

    TestRecord record;
    ResetTestRecordAtStartUp(record, 0);
    const TestFileReadResult test = ReadTestFile(o.into, record);
    if (!test.ok) return importError(o.into, test.error);

    LoggerData baro;
    if (!o.baro.isEmpty()) {
        const LoggerReadResult b = ReadLoggerFile(o.baro, baro);
        if (!b.ok) return importError(o.baro, b.error);
        o.choice.atmosphere.barometer = &baro;
    }
    if (!o.column.isEmpty()) {
        o.choice.column = LoggerColumnOf(data, o.column);
        if (!o.choice.column)
            return importError(o.logger, QStringLiteral("列 %1 がありません (値の列は %2 列)。")
                                             .arg(o.column)
                                             .arg(data.valueColumns.size()));
    }
    const PreparedSeries prepared = PrepareLoggerSeries(data, o.choice);
    if (!prepared.ok) return importError(o.logger, prepared.message(true));
    const DepthSeries &series = prepared.series;

    StopResult stop;
    if (o.stop == u"auto") {
        stop = DetectStop(series, record.isInjection(), record.InitialLevel);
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
        stop = StopAtSeconds(series, *seconds, record.isInjection(), record.InitialLevel);
    }
    if (!stop.ok) return importError(o.logger, stop.message(true));
    const size_t sample = series.sample[stop.index];
    std::fprintf(stderr, "stop: %s (line %d)\n", qPrintable(data.timeText(sample)), data.lines[sample]);

    const RecoveryImport readings = RecoveryReadings(series, stop.index, o.times, o.stableLevel);
    if (readings.rows == 0)
        return importError(o.logger, QStringLiteral("停止後、最初の読み取り時刻までのデータがありません。"));
    for (const QString &line :
         LoggerImportSummary(data, prepared, readings, MarksClearedByImport(record, readings)))
        std::fprintf(stderr, "%s\n", qPrintable(line));
    ApplyRecoveryImport(record, readings);
    // The result texts of the test written: the readings are new, the texts read with them are not.
    AnalysisResult derived;
    DeriveFromRecord(record, derived);
    StoreResultTexts(record, derived);
    QString error;
    const QString text = TestFileText(record, &error);
    if (text.isEmpty() || !WriteTextOutput(o.out, text, &error)) return importError(o.out, error);
    return 0;
}
