#include "settingsfile.h"

#include "numbers.h"
#include "textfile.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// Lines beyond these are not read.
constexpr qsizetype MaxSettingsLines = 51;

// A number of the file: the number the value begins with, halves to the even neighbour. A value that
// does not fit a 16-bit field leaves the field as it is.
void readNumber(const QString &value, int16_t &field)
{
    const double n = RoundHalfEven(NumberOfText(value));
    if (!std::isfinite(n) || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        return;
    field = static_cast<int16_t>(n);
}

void readLine(Session &session, const QString &key, const QString &value)
{
    AppSettings &s = session.settings;
    PrinterSetup &p = session.printer;
    if (key == u"KeisanSiki") {
        readNumber(value, session.test.Method);
        session.test.DefaultMethod = session.test.Method;
    } else if (key == u"A4Locked") {
        readNumber(value, s.A4Locked);
    } else if (key == u"LineWidth1") {
        readNumber(value, s.LineWidth[1]);
    } else if (key == u"LineWidth2") {
        readNumber(value, s.LineWidth[2]);
    } else if (key == u"LineWidth3") {
        readNumber(value, s.LineWidth[3]);
    } else if (key == u"LineWidthds") {
        readNumber(value, s.LineWidth[4]);
    } else if (key == u"GraphColor1") {
        readNumber(value, s.GraphColor[1]);
    } else if (key == u"GraphColor2") {
        readNumber(value, s.GraphColor[2]);
    } else if (key == u"GraphColor3") {
        readNumber(value, s.GraphColor[3]);
    } else if (key == u"k-Exponent") {
        readNumber(value, s.KExponentStyle);
    } else if (key == u"Smax-dSAdjust") {
        readNumber(value, s.KeepDeltaSInGraph);
    } else if (key == u"ApliPrinter") {
        p.PrinterName = value;
    } else if (key == u"ApliPSize") {
        readNumber(value, p.PaperSize);
    } else if (key == u"ApliPBin") {
        readNumber(value, p.PaperBin);
    } else if (key == u"ApliPOrient") {
        readNumber(value, p.Orientation);
    }
}

QString settingsPath(const Session &session)
{
    return session.AppFolder + SettingsFileName;
}

} // namespace

void ReadSettings(Session &session)
{
    const QString path = settingsPath(session);
    if (!QFileInfo(path).isFile())
        return;
    QString text;
    // A file that cannot be read counts as none: every value keeps what it has.
    if (!ReadCp932File(path, &text))
        return;
    QStringList lines = text.split(u'\n');
    if (lines.size() > MaxSettingsLines)
        lines.resize(MaxSettingsLines);
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        const qsizetype first = line.indexOf(u'=');
        // A line without "=" names no setting, even when it is a key alone.
        if (first < 0)
            continue;
        const qsizetype second = line.indexOf(u'=', first + 1);
        const QString key = line.left(first);
        const QString value = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
        readLine(session, key, value);
    }
}

bool WriteSettings(const Session &session, QString *error)
{
    const AppSettings &s = session.settings;
    const PrinterSetup &p = session.printer;
    QString text;
    auto add = [&text](const char *key, const QString &value) {
        text += QLatin1String(key) + u'=' + value + QLatin1String("\r\n");
    };
    auto addNumber = [&add](const char *key, int16_t value) { add(key, QString::number(value)); };
    addNumber("KeisanSiki", session.test.Method);
    addNumber("A4Locked", s.A4Locked);
    addNumber("LineWidth1", s.LineWidth[1]);
    addNumber("LineWidth2", s.LineWidth[2]);
    addNumber("LineWidth3", s.LineWidth[3]);
    addNumber("LineWidthds", s.LineWidth[4]);
    addNumber("GraphColor1", s.GraphColor[1]);
    addNumber("GraphColor2", s.GraphColor[2]);
    addNumber("GraphColor3", s.GraphColor[3]);
    addNumber("k-Exponent", s.KExponentStyle);
    addNumber("Smax-dSAdjust", s.KeepDeltaSInGraph);
    if (session.OwnPrinterDialog) {
        add("ApliPrinter", p.PrinterName);
        addNumber("ApliPSize", p.PaperSize);
        addNumber("ApliPBin", p.PaperBin);
        addNumber("ApliPOrient", p.Orientation);
    }
    return WriteCp932File(settingsPath(session), text, error);
}

void ReplaceZeroPenWidths(AppSettings &settings)
{
    for (int i = 1; i <= 3; ++i)
        if (settings.LineWidth[i] == 0)
            settings.LineWidth[i] = static_cast<int16_t>(i);
    if (settings.LineWidth[4] == 0)
        settings.LineWidth[4] = 3;
}
