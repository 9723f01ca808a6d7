// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loggerimport.h"

#include "core/entryform.h"
#include "core/loggerstop.h"
#include "core/numbers.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The head above the sensor below which it is taken to hang in the air (m).
constexpr double OutOfWater = 0.05;
// A depth to water this much below the sensor is none (m).
constexpr double BelowSensor = 0.2;
// The atmosphere anywhere people test boreholes (kPa).
constexpr double LowestAtmosphere = 60, HighestAtmosphere = 110;
// A barometer's point may lie this far from a sample and still count for it (s).
constexpr double BarometerReach = 3 * 3600.0;

LoggerUnit unitInForce(LoggerUnit unit, LoggerValueKind kind)
{
    if (unit != LoggerUnit::Unknown) return unit;
    return kind == LoggerValueKind::Pressure ? LoggerUnit::Kilopascal : LoggerUnit::Metre;
}

// The head above the sensor (m) a value stands for, the atmosphere (kPa) taken off.
double headOf(double value, const LoggerConversion &c, double atmosphereKpa)
{
    return value * MetresOfWaterPer(unitInForce(c.unit, c.kind)) - atmosphereKpa / KpaPerMetreOfWater;
}

double depthOf(double value, const LoggerConversion &c, double atmosphereKpa)
{
    if (c.kind == LoggerValueKind::Level)
        return value * MetresOfWaterPer(unitInForce(c.unit, c.kind)) - c.casing;
    return c.sensorDepth - headOf(value, c, atmosphereKpa);
}

double constantAtmosphere(const LoggerConversion &c)
{
    return c.atmosphere.source == LoggerAtmosphere::Source::Constant ? c.atmosphere.kpa : 0.0;
}

QString metres(double m, int decimals = 2)
{
    return QString::number(m, 'f', decimals);
}

QString groundLevel(double depth)
{
    return depth < 0 ? QStringLiteral("GL+%1 m").arg(metres(-depth))
                     : QStringLiteral("GL-%1 m").arg(metres(depth));
}

// The atmosphere of a barometer's file in kPa at the samples' times: its first column that measures a
// pressure or a head (a Barologger's LEVEL), interpolated linearly.
struct Barometer
{
    std::vector<double> at; // seconds from 1970-01-01
    std::vector<double> kpa;
};

std::optional<QString> readBarometer(const LoggerData &baro, Barometer &b)
{
    if (baro.timeForm != LoggerTimeForm::DateTime)
        return QStringLiteral(
            "気圧計のファイルに日付と時刻がないので、水位のデータと時刻を合わせられません。");
    const std::optional<size_t> column = DefaultLoggerColumn(baro);
    if (!column) return QStringLiteral("気圧計のファイルに気圧の列が見つかりません。");
    const LoggerColumn &c = baro.valueColumns[*column];
    const std::vector<float> &v = baro.values[*column];
    std::vector<double> raw;
    for (size_t i = 0; i < v.size(); ++i)
        if (!std::isnan(v[i])) {
            b.at.push_back(baro.firstTime + baro.seconds[i]);
            raw.push_back(v[i]);
        }
    if (raw.empty()) return QStringLiteral("気圧計のファイルの気圧の列 (%1) に値がありません。").arg(c.name);
    LoggerUnit unit = c.unit;
    const double typical = MedianOf(raw);
    if (unit == LoggerUnit::Unknown) {
        // Without a unit in the file, only the two forms that cannot be mistaken are taken.
        if (typical >= LowestAtmosphere && typical <= HighestAtmosphere)
            unit = LoggerUnit::Kilopascal;
        else if (typical >= 10 * LowestAtmosphere && typical <= 10 * HighestAtmosphere)
            unit = LoggerUnit::Hectopascal;
        else
            return QStringLiteral("気圧計のファイルの列 %1 に単位がなく、値 (%2) からも単位が決まりません。")
                .arg(c.name)
                .arg(typical);
    }
    const double toKpa = MetresOfWaterPer(unit) * KpaPerMetreOfWater;
    b.kpa.reserve(raw.size());
    for (double x : raw)
        b.kpa.push_back(x * toKpa);
    const double kpa = typical * toKpa;
    if (!(kpa >= LowestAtmosphere && kpa <= HighestAtmosphere))
        return QStringLiteral(
                   "気圧計の列 %1 の値 %2 %3 (%4 kPa) は大気圧になりません。単位を確かめてください。")
            .arg(c.name)
            .arg(typical)
            .arg(UnitName(unit))
            .arg(kpa, 0, 'f', 1);
    return std::nullopt;
}

QString dateText(double secondsFrom1970)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(secondsFrom1970)), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

PreparedSeries refused(PreparedSeries p, const QString &error, LoggerFix fix)
{
    p.ok = false;
    p.error = error;
    p.fix = fix;
    p.series = DepthSeries();
    return p;
}

// Least squares parabola of y on x; its value at x0; nullopt when the x do not spread.
std::optional<double> parabolaAt(const std::vector<double> &x, const std::vector<double> &y, double x0)
{
    const size_t n = x.size();
    if (n < 4) return std::nullopt;
    // Centred on x0: the value there is the constant term.
    double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const double u = x[i] - x0;
        double p = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
            if (k < 3) t[k] += p * y[i];
            p *= u;
        }
    }
    // Solve [s0 s1 s2; s1 s2 s3; s2 s3 s4] c = t for c0 (Cramer's rule).
    const auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h,
                         double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (!(std::fabs(d) > 1e-18)) return std::nullopt;
    return det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / d;
}

} // namespace

QString LoggerFixText(LoggerFix fix, bool commandLine)
{
    switch (fix) {
    case LoggerFix::None:
        return {};
    case LoggerFix::Column:
        return commandLine ? QStringLiteral("--column で列を選んでください (--columns で一覧)。")
                           : QStringLiteral("「値の列」を確かめてください。");
    case LoggerFix::Kind:
        return commandLine ? QStringLiteral("--value で値の種類 (level、head、pressure) を確かめてください。")
                           : QStringLiteral("「値の種類」を確かめてください。");
    case LoggerFix::Unit:
        return commandLine ? QStringLiteral("--unit で単位を確かめてください。")
                           : QStringLiteral("「単位」を確かめてください。");
    case LoggerFix::SensorDepth:
        return commandLine ? QStringLiteral("--sensor-depth でセンサーの深度を確かめてください。")
                           : QStringLiteral("「センサー深度」を確かめてください。");
    case LoggerFix::Atmosphere:
        return commandLine
                   ? QStringLiteral(
                         "--baro 気圧計のファイル か --atmosphere 大気圧(kPa) を指定してください。")
                   : QStringLiteral("「大気圧」で気圧計のファイルか大気圧 (kPa) を指定してください。");
    case LoggerFix::TestKind:
        return QStringLiteral("試験の種類 (揚水試験・注水試験) とファイルを確かめてください。");
    case LoggerFix::Stop:
        return commandLine ? QStringLiteral("--stop で停止時刻を指定してください。")
                           : QStringLiteral("停止時刻を動かしてください。");
    }
    return {};
}

QString PreparedSeries::message(bool commandLine) const
{
    return error + LoggerFixText(fix, commandLine);
}

DepthSeries MakeDepthSeries(const LoggerData &data, size_t column, const LoggerConversion &conversion)
{
    DepthSeries s;
    if (column >= data.values.size()) return s;
    const std::vector<float> &v = data.values[column];
    const double atmosphere = constantAtmosphere(conversion);
    s.seconds.reserve(v.size());
    s.depth.reserve(v.size());
    s.sample.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::isnan(v[i])) continue;
        s.seconds.push_back(data.seconds[i]);
        s.depth.push_back(depthOf(v[i], conversion, atmosphere));
        s.sample.push_back(static_cast<uint32_t>(i));
    }
    return s;
}

LoggerValueKind InferredValueKind(const LoggerColumn &column, LoggerUnit unit)
{
    if (column.measure == LoggerMeasure::Pressure || IsPressureUnit(unit)) return LoggerValueKind::Pressure;
    if (column.measure == LoggerMeasure::Head) return LoggerValueKind::Head;
    if (column.measure == LoggerMeasure::Unknown && IsWaterColumnUnit(unit)) return LoggerValueKind::Head;
    return LoggerValueKind::Level;
}

PreparedSeries PrepareLoggerSeries(const LoggerData &data, const LoggerChoice &choice)
{
    PreparedSeries p;
    const std::optional<size_t> column = choice.column ? choice.column : DefaultLoggerColumn(data);
    if (!column || *column >= data.valueColumns.size())
        return refused(p, QStringLiteral("水位・水頭・圧力の列が見つかりません。"), LoggerFix::Column);
    p.column = *column;
    const LoggerColumn &c = data.valueColumns[*column];
    LoggerConversion &conv = p.conversion;

    // What the column measures and its unit: as chosen, else as the file says.
    const LoggerUnit fileUnit = c.unit;
    const LoggerUnit unit = choice.unit ? *choice.unit : fileUnit;
    conv.kind = choice.kind ? *choice.kind : InferredValueKind(c, unit);
    conv.unit = unitInForce(unit, conv.kind);
    p.unitFrom = choice.unit                       ? QStringLiteral("指定")
                 : fileUnit != LoggerUnit::Unknown ? c.unitFrom
                                                   : QStringLiteral("既定");
    if (conv.kind == LoggerValueKind::Level && IsPressureUnit(conv.unit))
        return refused(p,
                       QStringLiteral("列 %1 は圧力の単位 (%2) なので、水位としては読めません。")
                           .arg(c.name, UnitName(conv.unit)),
                       LoggerFix::Kind);
    const bool underSensor = conv.kind != LoggerValueKind::Level;
    if (underSensor && !choice.sensorDepth)
        return refused(p, QStringLiteral("水頭や圧力から水位を出すには、センサーの深度が要ります。"),
                       LoggerFix::SensorDepth);
    conv.sensorDepth = choice.sensorDepth.value_or(0);
    conv.casing = choice.casing;
    conv.atmosphere = choice.atmosphere;
    const bool atmosphereGiven = choice.atmosphere.source != LoggerAtmosphere::Source::None;

    Barometer baro;
    if (underSensor && choice.atmosphere.source == LoggerAtmosphere::Source::Barometer) {
        if (!choice.atmosphere.barometer)
            return refused(p, QStringLiteral("気圧計のファイルがありません。"), LoggerFix::Atmosphere);
        if (data.timeForm != LoggerTimeForm::DateTime)
            return refused(
                p,
                QStringLiteral(
                    "水位のファイルに日付と時刻がないので、気圧計のデータと時刻を合わせられません。"),
                LoggerFix::Atmosphere);
        if (const auto why = readBarometer(*choice.atmosphere.barometer, baro))
            return refused(p, *why, LoggerFix::Atmosphere);
    }
    if (underSensor && choice.atmosphere.source == LoggerAtmosphere::Source::Constant &&
        !(choice.atmosphere.kpa >= LowestAtmosphere && choice.atmosphere.kpa <= HighestAtmosphere))
        return refused(p,
                       QStringLiteral("大気圧 %1 kPa は大気圧になりません (%2〜%3 kPa)。")
                           .arg(choice.atmosphere.kpa)
                           .arg(LowestAtmosphere)
                           .arg(HighestAtmosphere),
                       LoggerFix::Atmosphere);
    if (underSensor && !atmosphereGiven && c.absolute) {
        const QString why = data.maker == LoggerMaker::DiverMon || data.maker == LoggerMaker::DiverCsv
                                ? QStringLiteral("Diver の圧力 (%1) は大気圧を含みます。").arg(c.name)
                                : QStringLiteral("列 %1 は大気圧を含む圧力 (絶対圧) です。").arg(c.name);
        return refused(p, why, LoggerFix::Atmosphere);
    }

    // The series.
    DepthSeries &s = p.series;
    const std::vector<float> &v = data.values[*column];
    const double atmosphere = constantAtmosphere(conv);
    size_t b = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::isnan(v[i])) continue;
        double kpa = atmosphere;
        if (!baro.at.empty()) {
            const double at = data.firstTime + data.seconds[i];
            while (b + 1 < baro.at.size() && baro.at[b + 1] <= at)
                ++b;
            if (at < baro.at.front() - BarometerReach || at > baro.at.back() + BarometerReach)
                return refused(
                    p,
                    QStringLiteral(
                        "気圧計のデータ (%1 〜 %2) が水位のデータ (%3 〜 %4) の時間を覆っていません。")
                        .arg(dateText(baro.at.front()), dateText(baro.at.back()), dateText(data.firstTime),
                             dateText(data.firstTime + data.seconds.back())),
                    LoggerFix::Atmosphere);
            if (at <= baro.at.front() || b + 1 >= baro.at.size()) {
                kpa = at <= baro.at.front() ? baro.kpa.front() : baro.kpa.back();
            } else {
                const double f = (at - baro.at[b]) / (baro.at[b + 1] - baro.at[b]);
                kpa = baro.kpa[b] + (baro.kpa[b + 1] - baro.kpa[b]) * f;
            }
        }
        s.seconds.push_back(data.seconds[i]);
        s.depth.push_back(depthOf(v[i], conv, kpa));
        s.sample.push_back(static_cast<uint32_t>(i));
    }
    if (s.size() == 0)
        return refused(p, QStringLiteral("選んだ列 (%1) に値がありません。").arg(c.name), LoggerFix::Column);

    // A sensor hanging in the air before it was let down, or after it was pulled out, holds no water.
    if (underSensor) {
        const double dry = conv.sensorDepth - OutOfWater;
        size_t first = 0, last = s.size();
        while (first < last && s.depth[first] >= dry)
            ++first;
        while (last > first && s.depth[last - 1] >= dry)
            --last;
        if (first == last)
            return refused(p,
                           QStringLiteral("どのデータでもセンサーの上に水がありません (水頭 %1 m 未満)。")
                               .arg(OutOfWater),
                           LoggerFix::Unit);
        p.outOfWaterAtStart = static_cast<int>(first);
        p.outOfWaterAtEnd = static_cast<int>(s.size() - last);
        if (first > 0 || last < s.size()) {
            const auto cut = [first, last](auto &vec) {
                vec.erase(vec.begin() + static_cast<std::ptrdiff_t>(last), vec.end());
                vec.erase(vec.begin(), vec.begin() + static_cast<std::ptrdiff_t>(first));
            };
            cut(s.seconds);
            cut(s.depth);
            cut(s.sample);
        }
    }

    // No absurd level: checked on the running median, so that a spike does not stop the import.
    const std::vector<double> m = RunningMedian7(s.depth);
    const double shallowest = *std::min_element(m.begin(), m.end());
    const double deepest = *std::max_element(m.begin(), m.end());
    const QString unitName = UnitName(conv.unit);
    if (shallowest < -MaxAboveGround) {
        const double excess = -shallowest;
        if (underSensor && !atmosphereGiven && excess > 4 && excess < 13)
            return refused(
                p,
                QStringLiteral("水位が %1 になります: 列 %2 の圧力は大気圧 (約 10 m の水頭) を含むようです。")
                    .arg(groundLevel(shallowest), c.name),
                LoggerFix::Atmosphere);
        return refused(
            p,
            QStringLiteral("水位が %1 になり、地表より %2 m 以上高くなります。単位 (%3、%4) "
                           "や値の種類%5を確かめてください。")
                .arg(groundLevel(shallowest))
                .arg(MaxAboveGround)
                .arg(unitName, p.unitFrom, underSensor ? QStringLiteral("、センサー深度") : QString()),
            LoggerFix::Unit);
    }
    if (underSensor && deepest > conv.sensorDepth + BelowSensor)
        return refused(
            p,
            QStringLiteral(
                "水位が %1 になり、センサー (GL-%2 m) より深くなります。大気圧、単位 (%3)、センサー深度を"
                "確かめてください。")
                .arg(groundLevel(deepest), metres(conv.sensorDepth), unitName),
            atmosphereGiven ? LoggerFix::SensorDepth : LoggerFix::Unit);
    if (deepest > MaxDepthToWater)
        return refused(
            p,
            QStringLiteral(
                "水位が %1 になり、%2 m より深くなります。単位 (%3、%4)、値の種類、列を確かめてください。")
                .arg(groundLevel(deepest))
                .arg(MaxDepthToWater)
                .arg(unitName, p.unitFrom),
            LoggerFix::Unit);
    for (size_t i = 0; i + 1 < m.size(); ++i)
        if (std::fabs(m[i + 1] - m[i]) > MaxJump)
            return refused(
                p,
                QStringLiteral("%1 行目で水位が %2 m "
                               "跳んでいます。水位はそう変わらないので、列と単位を確かめてください。")
                    .arg(data.lines[s.sample[i + 1]])
                    .arg(std::fabs(m[i + 1] - m[i]), 0, 'f', 1),
                LoggerFix::Column);
    p.ok = true;
    return p;
}

RecoveryImport RecoveryReadings(const DepthSeries &series, size_t stop, const ReadingTimes &times,
                                bool stableLevel)
{
    RecoveryImport out;
    if (stop >= series.size()) return out;
    const double t0 = series.seconds[stop];
    const double last = series.seconds.back();
    std::vector<QString> texts;
    for (int row = 1; row < WindowRecoveryRows; ++row) {
        const QString text =
            times.preset ? PresetTimeText(row) : FormatMask(times.everyMinutes * row, Mask::D2);
        const double minutes = NumberOfText(text);
        if (text.isEmpty() || !(minutes > 0) || t0 + minutes * 60.0 > last) break;
        texts.push_back(text);
    }
    if (texts.empty()) {
        if (stableLevel) out.stableLevelText = FormatMask(series.depth[stop], Mask::D2);
        return out;
    }
    // The points from the stop to just past the last reading, their spikes taken out: a spike at a
    // reading's time would otherwise become the reading.
    const double lastMinutes = NumberOfText(texts.back());
    const double reach = times.level == ReadingLevel::Mean       ? times.meanSeconds / 2
                         : times.level == ReadingLevel::Smoothed ? lastMinutes * 60.0 * (SmoothingRatio - 1)
                                                                 : 0.0;
    const double end = t0 + lastMinutes * 60.0 + reach;
    const auto begin = series.seconds.begin();
    const size_t past = static_cast<size_t>(
        std::upper_bound(begin + static_cast<std::ptrdiff_t>(stop), series.seconds.end(), end) - begin);
    constexpr size_t Half = 3;
    const size_t from = stop >= Half ? stop - Half : 0;
    const size_t to = std::min(series.size(), past + Half + 1);
    const std::vector<double> raw(series.depth.begin() + static_cast<std::ptrdiff_t>(from),
                                  series.depth.begin() + static_cast<std::ptrdiff_t>(to));
    const std::vector<double> level = WithoutSpikes(raw, RunningMedian7(raw), NoiseOf(raw));
    const auto levelAt = [&](size_t i) { return level[i - from]; };
    const auto indexAt = [&](double t) {
        return static_cast<size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(stop),
                                                    begin + static_cast<std::ptrdiff_t>(to), t) -
                                   begin);
    };
    // The usual sampling interval around a point: the median of the ten intervals either side.
    const auto usualStep = [&](size_t j) {
        std::vector<double> steps;
        for (size_t k = j > 10 ? j - 10 : 1; k < std::min(series.size(), j + 11); ++k)
            if (k != j) steps.push_back(series.seconds[k] - series.seconds[k - 1]);
        return MedianOf(steps);
    };

    std::vector<double> x, y;
    int row = 0;
    for (const QString &text : texts) {
        const double minutes = NumberOfText(text);
        const double at = t0 + minutes * 60.0;
        const size_t j = static_cast<size_t>(
            std::upper_bound(begin + static_cast<std::ptrdiff_t>(stop), series.seconds.end(), at) - begin);
        double value = 0;
        if (j >= series.size()) {
            value = levelAt(series.size() - 1); // exactly at the last point
        } else {
            const size_t i = j - 1;
            const double gap = series.seconds[j] - series.seconds[i];
            if (gap > GapSteps * usualStep(j) && series.seconds[i] != at) {
                out.skipped.push_back(text);
                continue;
            }
            const double f = (at - series.seconds[i]) / gap;
            value = levelAt(i) + (levelAt(j) - levelAt(i)) * f;
        }
        if (times.level == ReadingLevel::Mean && times.meanSeconds > 0) {
            double sum = 0;
            int count = 0;
            for (size_t i = indexAt(std::max(t0, at - times.meanSeconds / 2));
                 i < to && series.seconds[i] <= at + times.meanSeconds / 2; ++i, ++count)
                sum += levelAt(i);
            if (count > 0) value = sum / count;
        } else if (times.level == ReadingLevel::Smoothed) {
            const double tp = at - t0;
            // The window as wide before t' as after it (on the log scale), also where the samples end
            // within it: the parabola then stands on both sides of t' alike.
            const double ratio = std::min(SmoothingRatio, (last - t0) / tp);
            x.clear();
            y.clear();
            for (size_t i = indexAt(t0 + tp / ratio); i < to && series.seconds[i] <= t0 + tp * ratio; ++i) {
                x.push_back(std::log(series.seconds[i] - t0));
                y.push_back(levelAt(i));
            }
            if (x.size() >= SmoothingPoints)
                if (const auto fitted = parabolaAt(x, y, std::log(tp))) value = *fitted;
        }
        ++row;
        const auto r = static_cast<size_t>(row);
        out.timeText[r] = text;
        out.levelText[r] = FormatMask(value, Mask::D3);
        out.minutes[r] = minutes;
        out.level[r] = value;
    }
    out.rows = row;
    if (stableLevel) out.stableLevelText = FormatMask(levelAt(stop), Mask::D2);
    return out;
}

bool ImportClearsMark(const RecoveryImport &import, int row)
{
    if (row == 0) return !import.stableLevelText.isEmpty();
    return row > 0 && row < WindowRecoveryRows;
}

std::vector<int> MarksClearedByImport(const TestRecord &record, const RecoveryImport &import)
{
    std::vector<int> rows;
    for (int i = 0; i < WindowRecoveryRows; ++i)
        if (record.isIgnored(i) && ImportClearsMark(import, i)) rows.push_back(i);
    return rows;
}

void ApplyRecoveryImport(TestRecord &record, const RecoveryImport &import)
{
    // Through an entry form of its own, as the main window's import goes, with the marks the record
    // holds (building the form writes nothing into the record, nor does restoring what it holds); the
    // record then counts the import's rows.
    DocumentState document;
    EntryForm form(record, document);
    EntryForm::State held = form.state();
    for (size_t i = 0; i < WindowRecoveryRows; ++i)
        held.ignored[i] = record.isIgnored(i);
    form.restore(held);
    form.fillRecoveryReadings(import);
    record.RecRowCount = import.rows;
}

namespace {
QString lineList(const std::vector<int32_t> &lines, int count)
{
    QStringList l;
    for (int32_t line : lines)
        l << QString::number(line);
    QString text = l.join(QStringLiteral(", "));
    if (count > static_cast<int>(lines.size())) text += QStringLiteral(" ほか");
    return text;
}
} // namespace

QStringList LoggerImportSummary(const LoggerData &data, const PreparedSeries &prepared,
                                const RecoveryImport &import, const std::vector<int> &clearedMarks)
{
    QStringList lines;
    if (!clearedMarks.empty()) {
        // The rows as the window numbers them, reading 0 in row 1.
        QStringList rows;
        for (int r : clearedMarks)
            rows << QString::number(r + 1);
        lines << QStringLiteral("取り込む行の無視の印を外します: 行 %1").arg(rows.join(QStringLiteral(", ")));
    }
    if (prepared.column < data.valueColumns.size()) {
        const LoggerColumn &c = data.valueColumns[prepared.column];
        if (c.overRange > 0)
            lines << QStringLiteral("範囲外・エラーの値 %1 点を飛ばしました (%2 行目)。")
                         .arg(c.overRange)
                         .arg(lineList(c.overRangeLines, c.overRange));
    }
    if (data.duplicates > 0)
        lines << QStringLiteral("同じ行の重複 %1 行を除きました (%2 行目)。")
                     .arg(data.duplicates)
                     .arg(lineList(data.duplicateLines, data.duplicates));
    if (!import.skipped.empty()) {
        QStringList t(import.skipped.begin(), import.skipped.end());
        lines << QStringLiteral("データの欠けた間の読み取り時刻を飛ばしました: %1 分")
                     .arg(t.join(QStringLiteral(", ")));
    }
    if (prepared.outOfWaterAtStart > 0 || prepared.outOfWaterAtEnd > 0)
        lines << QStringLiteral("センサーが水の外にあったデータを除きました: 初め %1 点、終わり %2 点。")
                     .arg(prepared.outOfWaterAtStart)
                     .arg(prepared.outOfWaterAtEnd);
    return lines;
}
