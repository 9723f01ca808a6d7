// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsfile.h"

#include "core/numbers.h"
#include "core/textfile.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Lines beyond these are not read.
constexpr qsizetype MaxSettingsLines = 51;

// A number of the file: the number the value begins with, halves to the even neighbour. A value that
// does not fit a 16-bit field leaves the field as it is.
void readNumber(const QString &value, int16_t &field)
{
    const double n = RoundHalfEven(NumberOfText(value));
    if (!std::isfinite(n) || n < std::numeric_limits<int16_t>::min() ||
        n > std::numeric_limits<int16_t>::max())
        return;
    field = static_cast<int16_t>(n);
}

// The lines in the file's order. Each but the printer name's holds a 16-bit number; the last four,
// the printer choice, are there only with the program's own printer dialog.
template <typename S> auto settingLines(S &s)
{
    struct Line
    {
        const char *key;
        decltype(&s.test.Method) number; // nullptr: the printer name
        bool printerChoice;
    };
    return std::array<Line, 15>{{
        {"KeisanSiki", &s.test.Method, false},
        {"A4Locked", &s.settings.A4Locked, false},
        {"LineWidth1", &s.settings.LineWidth[1], false},
        {"LineWidth2", &s.settings.LineWidth[2], false},
        {"LineWidth3", &s.settings.LineWidth[3], false},
        {"LineWidthds", &s.settings.LineWidth[4], false},
        {"GraphColor1", &s.settings.GraphColor[1], false},
        {"GraphColor2", &s.settings.GraphColor[2], false},
        {"GraphColor3", &s.settings.GraphColor[3], false},
        {"k-Exponent", &s.settings.KExponentStyle, false},
        {"Smax-dSAdjust", &s.settings.KeepDeltaSInGraph, false},
        {"ApliPrinter", nullptr, true},
        {"ApliPSize", &s.printer.PaperSize, true},
        {"ApliPBin", &s.printer.PaperBin, true},
        {"ApliPOrient", &s.printer.Orientation, true},
    }};
}

void readLine(Session &session, const QString &key, const QString &value)
{
    for (const auto &line : settingLines(session)) {
        if (key != QLatin1String(line.key)) continue;
        if (!line.number) {
            session.printer.PrinterName = value;
        } else if (line.number == &session.test.Method) {
            // Only the two calculation methods exist; another number keeps the method as it is. The
            // method read is also the one given to headerless test files and the one every file of a
            // run over many files starts from.
            int16_t method = session.test.Method;
            readNumber(value, method);
            if (method == 0 || method == 1)
                session.test.Method = session.test.DefaultMethod = session.StartMethod = method;
        } else {
            readNumber(value, *line.number);
        }
        return;
    }
}

// The key and value of each line that is read, in order, until visit returns false.
void forEachSetting(const QString &text,
                    const std::function<bool(const QString &key, const QString &value)> &visit)
{
    QStringList lines = text.split(u'\n');
    if (lines.size() > MaxSettingsLines) lines.resize(MaxSettingsLines);
    for (QString &line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty()) break;
        const qsizetype first = line.indexOf(u'=');
        // A line without "=" names no setting, even when it is a key alone.
        if (first < 0) continue;
        const qsizetype second = line.indexOf(u'=', first + 1);
        const QString key = line.left(first);
        const QString value = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
        if (!visit(key, value)) return;
    }
}

QString settingsPath(const Session &session)
{
    return session.AppFolder + SettingsFileName;
}

} // namespace

QString SettingsFileText(const Session &session)
{
    const QString path = settingsPath(session);
    if (!QFileInfo(path).isFile()) return {};
    QString text;
    if (!ReadCp932File(path, &text)) return {};
    return text;
}

void ReadSettingsText(Session &session, const QString &text)
{
    forEachSetting(text, [&session](const QString &key, const QString &value) {
        readLine(session, key, value);
        return true;
    });
}

bool IsSettingsText(const QString &text)
{
    static const Session keys;
    bool known = false;
    forEachSetting(text, [&known](const QString &key, const QString &) {
        for (const auto &line : settingLines(keys))
            if (key == QLatin1String(line.key)) known = true;
        return !known;
    });
    return known;
}

QString SettingsText(const Session &session)
{
    QString text;
    for (const auto &line : settingLines(session)) {
        if (line.printerChoice && !session.OwnPrinterDialog) continue;
        text += QLatin1String(line.key) + u'=' +
                (line.number ? QString::number(*line.number) : session.printer.PrinterName) +
                QLatin1String("\r\n");
    }
    return text;
}

bool WriteSettings(const Session &session, QString *error)
{
    return WriteCp932File(settingsPath(session), SettingsText(session), error);
}

void ReplaceZeroPenWidths(AppSettings &settings)
{
    for (int i = 1; i <= 3; ++i)
        if (settings.LineWidth[i] == 0) settings.LineWidth[i] = static_cast<int16_t>(i);
    if (settings.LineWidth[4] == 0) settings.LineWidth[4] = 3;
}
