// SPDX-License-Identifier: GPL-3.0-or-later
// The print queue's facts from CUPS, and the tray as a CUPS job option.
#include "settings/printqueue.h"

#include <QLibrary>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <cups/cups.h>

#include <array>

namespace {

// The CUPS job options of Qt's CUPS print engine: a list of option names and values, in pairs.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The print system's names of the trays. A code the print system has no tray name for (manual envelope,
// tractor, small and large format feeders, form source) is refused by every queue, since a job cannot
// ask for it.
struct TrayName
{
    int code;
    const char *mediaSource;
};
constexpr int AutomaticBin = 7;
constexpr std::array<TrayName, 8> TrayNames{{
    {1, "top"},
    {2, "bottom"},
    {3, "middle"},
    {4, "manual"},
    {5, "envelope"},
    {AutomaticBin, "auto"},
    {11, "large-capacity"},
    {14, "main"},
}};

const char *trayNameOfCode(int code)
{
    for (const auto &t : TrayNames)
        if (t.code == code) return t.mediaSource;
    return nullptr;
}

int codeOfTrayName(const QString &name)
{
    for (const auto &t : TrayNames)
        if (name == QLatin1String(t.mediaSource)) return t.code;
    return 0;
}

// The functions of the print system's client library we call, looked up when a queue's facts are first
// asked for. Linked to the program, the library and the twenty it needs (TLS, Kerberos, Avahi) would be
// loaded at every start, before the main window shows; Qt's own print support loads it when a printer
// is made, which the start-up does after its window is painted.
struct CupsFunctions
{
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&cupsFindDestDefault) findDestDefault = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippGetString) getString = nullptr;
    bool complete = false;
};

template <typename F> bool resolve(QLibrary &library, F &function, const char *name)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

const CupsFunctions &cupsFunctions()
{
    static const CupsFunctions functions = [] {
        CupsFunctions f;
        QLibrary library(QStringLiteral("cups"), 2); // stays loaded for the rest of the run
        if (!library.load()) return f;
        f.complete = resolve(library, f.getNamedDest, "cupsGetNamedDest") &&
                     resolve(library, f.getOption, "cupsGetOption") &&
                     resolve(library, f.copyDestInfo, "cupsCopyDestInfo") &&
                     resolve(library, f.findDestSupported, "cupsFindDestSupported") &&
                     resolve(library, f.findDestDefault, "cupsFindDestDefault") &&
                     resolve(library, f.freeDestInfo, "cupsFreeDestInfo") &&
                     resolve(library, f.freeDests, "cupsFreeDests") &&
                     resolve(library, f.getCount, "ippGetCount") &&
                     resolve(library, f.getString, "ippGetString");
        return f;
    }();
    return functions;
}

// The queue's destination as the print system keeps it; nullptr without one (or without the library).
// Freed with freeDests.
cups_dest_t *namedDest(const CupsFunctions &cups, const QString &queue)
{
    if (!cups.complete) return nullptr;
    const QByteArray name = queue.toUtf8();
    return cups.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
}

QString deviceUriOf(const CupsFunctions &cups, cups_dest_t *dest)
{
    const char *uri = cups.getOption("device-uri", dest->num_options, dest->options);
    return uri ? QString::fromUtf8(uri) : QString();
}

QString deviceUriOf(const QString &queue)
{
    const CupsFunctions &cups = cupsFunctions();
    cups_dest_t *dest = namedDest(cups, queue);
    if (!dest) return {};
    QString uri = deviceUriOf(cups, dest);
    cups.freeDests(1, dest);
    return uri;
}

} // namespace

// Without the print system's library a queue has no facts beyond Qt's printer information.
QueueFacts AskQueueFacts(const QString &queue)
{
    QueueFacts facts;
    const CupsFunctions &cups = cupsFunctions();
    cups_dest_t *dest = namedDest(cups, queue);
    if (!dest) return facts;
    facts.deviceUri = deviceUriOf(cups, dest);
    if (cups_dinfo_t *info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *a = cups.findDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            for (int i = 0; i < cups.getCount(a); ++i)
                if (const char *s = cups.getString(a, i, nullptr))
                    if (const int code = codeOfTrayName(QString::fromUtf8(s))) facts.bins << code;
        }
        if (ipp_attribute_t *a = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            if (const char *s = cups.getString(a, 0, nullptr))
                if (*s) facts.defaultBin = codeOfTrayName(QString::fromUtf8(s));
        cups.freeDestInfo(info);
    }
    cups.freeDests(1, dest);
    return facts;
}

QString PortOf(const QPrinterInfo &printer)
{
    if (!printer.location().isEmpty()) return printer.location();
    return deviceUriOf(printer.printerName());
}

QString PortOf(const QPrinterInfo &printer, const QueueFacts &facts)
{
    if (!printer.location().isEmpty()) return printer.location();
    return facts.deviceUri;
}

bool PrintSystemNamesBin(int code)
{
    return trayNameOfCode(code) != nullptr;
}

// The tray asked for goes with the job as a CUPS option; without one the queue's default holds.
void AskBinForJob(QPrinter &printer, int code)
{
    if (printer.outputFormat() != QPrinter::NativeFormat) return;
    QPrintEngine *engine = printer.printEngine();
    QStringList options = engine->property(CupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options.at(i) == QLatin1String("media-source"))
            options.remove(i, 2);
        else
            i += 2;
    }
    const char *tray = trayNameOfCode(code);
    if (tray && code != AutomaticBin) options << QStringLiteral("media-source") << QString::fromLatin1(tray);
    engine->setProperty(CupsOptionsKey, options);
}
