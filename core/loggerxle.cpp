// SPDX-License-Identifier: GPL-3.0-or-later
// The .xle file of Solinst's Levelogger software: an XML document whose Ch1_data_header,
// Ch2_data_header, … name each channel (Identification) and its unit (Unit), and whose Data holds one Log
// element per sample with its Date, Time, ms and the channels' values ch1, ch2, ….
#include "core/loggersamples.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace {

// "Ch3_data_header" → 2; -1 for another name.
int channelOfHeader(QStringView name)
{
    if (!name.startsWith(u"Ch") || !name.endsWith(u"_data_header")) return -1;
    bool ok = false;
    const int n = name.mid(2, name.size() - 2 - 12).toInt(&ok);
    return ok && n >= 1 && n <= 64 ? n - 1 : -1;
}

// "ch3" → 2; -1 for another name.
int channelOfValue(QStringView name)
{
    if (name.size() < 3 || !name.startsWith(u"ch")) return -1;
    bool ok = false;
    const int n = name.mid(2).toInt(&ok);
    return ok && n >= 1 && n <= 64 ? n - 1 : -1;
}

QString xmlError(const QXmlStreamReader &xml)
{
    return LoggerLineError(static_cast<int>(xml.lineNumber()),
                           QStringLiteral("XML として読めません: %1").arg(xml.errorString()));
}

} // namespace

LoggerReadResult ReadXleDevice(QIODevice &device, LoggerData &data)
{
    LoggerReadResult result;
    data.encoding = QStringLiteral("XML");
    data.maker = LoggerMaker::SolinstXle;
    data.timeForm = LoggerTimeForm::DateTime;
    data.timeName = QStringLiteral("Date Time");
    data.dateOrders.bits = 1u << static_cast<int>(DateOrder::YearMonthDay);
    QXmlStreamReader xml(&device);
    LoggerSampleSink sink(data);
    std::vector<LoggerColumn> channels;
    QString date, time, ms, error;
    std::vector<QString> texts;
    std::vector<float> values;
    bool inData = false, sawBody = false;
    int logLine = 0;
    const auto fail = [&result](int line, const QString &what) {
        result.ok = false;
        result.line = line;
        result.error = what;
        return result;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) break;
        if (token == QXmlStreamReader::EndElement && xml.name() == u"Data") inData = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (!sawBody) {
            if (name != u"Body_xle")
                return fail(
                    0, QStringLiteral("XML ですが Solinst の .xle ファイルではありません (%1)。").arg(name));
            sawBody = true;
            continue;
        }
        if (const int ch = channelOfHeader(name); ch >= 0) {
            if (channels.size() <= static_cast<size_t>(ch)) channels.resize(static_cast<size_t>(ch) + 1);
            LoggerColumn &c = channels[static_cast<size_t>(ch)];
            c.field = ch;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"Identification") {
                    c.name = xml.readElementText().trimmed();
                } else if (xml.name() == u"Unit") {
                    const QString unit = xml.readElementText().trimmed();
                    if (const auto u = ParseUnit(unit)) {
                        c.unit = u->unit;
                        c.unitFrom = QStringLiteral("ファイルの情報");
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            continue;
        }
        if (name == u"Data") {
            inData = true;
            // The channels as the headers name them; a channel without a header keeps a name of its own.
            for (size_t c = 0; c < channels.size(); ++c) {
                if (channels[c].name.isEmpty()) channels[c].name = QStringLiteral("ch%1").arg(c + 1);
                channels[c].field = static_cast<int>(c);
                channels[c].measure = MeasureOfName(channels[c].name, true);
            }
            data.valueColumns = channels;
            data.values.resize(channels.size());
            texts.resize(channels.size());
            values.resize(channels.size());
            continue;
        }
        if (!inData || name != u"Log") continue;
        logLine = static_cast<int>(xml.lineNumber());
        if (data.firstDataLine == 0) data.firstDataLine = logLine;
        date.clear(), time.clear(), ms.clear();
        for (QString &t : texts)
            t.clear();
        while (xml.readNextStartElement()) {
            const QStringView field = xml.name();
            if (field == u"Date") {
                date = xml.readElementText().trimmed();
            } else if (field == u"Time") {
                time = xml.readElementText().trimmed();
            } else if (field == u"ms") {
                ms = xml.readElementText().trimmed();
            } else if (const int ch = channelOfValue(field);
                       ch >= 0 && static_cast<size_t>(ch) < texts.size()) {
                texts[static_cast<size_t>(ch)] = xml.readElementText().trimmed();
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError()) break;
        DateFields d;
        double seconds = 0;
        qsizetype i = 0, j = 0;
        const std::optional<int64_t> days =
            ReadDateFields(date, i, d) && i == date.size() && ReadClock(time, j, seconds) && j == time.size()
                ? DaysOf(d, DateOrder::YearMonthDay)
                : std::nullopt;
        if (!days)
            return fail(logLine,
                        LoggerLineError(logLine, QStringLiteral("時刻を読めません: %1 %2").arg(date, time)));
        bool msOk = true;
        const int msValue = ms.isEmpty() ? 0 : ms.toInt(&msOk);
        if (!msOk || msValue < 0 || msValue > 999)
            return fail(logLine, LoggerLineError(logLine, QStringLiteral("ミリ秒を読めません: %1").arg(ms)));
        for (size_t c = 0; c < texts.size(); ++c) {
            const std::optional<float> v = sink.value(c, texts[c], true, logLine, &error);
            if (!v) return fail(logLine, error);
            values[c] = *v;
        }
        const QString fraction =
            msValue > 0 ? QStringLiteral("%1").arg(msValue, 3, 10, QLatin1Char('0')) : QString();
        const double t = static_cast<double>(*days) * 86400.0 + seconds + msValue / 1000.0;
        if (!sink.add(t, values, logLine, date, time, fraction, &error)) return fail(logLine, error);
    }
    if (xml.hasError()) return fail(static_cast<int>(xml.lineNumber()), xmlError(xml));
    if (data.valueColumns.empty())
        return fail(0, QStringLiteral("チャンネルの情報 (Ch1_data_header) がありません。"));
    if (sink.empty()) return fail(0, QStringLiteral("データの行がありません。"));
    result.ok = true;
    return result;
}
