// SPDX-License-Identifier: GPL-3.0-or-later
#include "printerlayer.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <array>

namespace {

// The CUPS job options of Qt's CUPS print engine: a list of option names and values, in pairs.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// How long the facts of the selected queue are taken as they are before the print system is asked again.
constexpr qint64 FactsFreshMs = 2000;

// The paper bin codes and the print system's names for the trays. A code the print system has no tray
// name for (tractor, small and large format feeders, form source) is refused by every queue, since a
// job cannot ask for it.
struct BinName
{
    int code;
    QPrinter::PaperSource source;
    const char *mediaSource; // nullptr: no tray name
};
constexpr std::array<BinName, 13> BinNames{{
    {1, QPrinter::Upper, "top"},
    {2, QPrinter::Lower, "bottom"},
    {3, QPrinter::Middle, "middle"},
    {4, QPrinter::Manual, "manual"},
    {5, QPrinter::Envelope, "envelope"},
    {6, QPrinter::EnvelopeManual, nullptr},
    {7, QPrinter::Auto, "auto"},
    {8, QPrinter::Tractor, nullptr},
    {9, QPrinter::SmallFormat, nullptr},
    {10, QPrinter::LargeFormat, nullptr},
    {11, QPrinter::LargeCapacity, "large-capacity"},
    {14, QPrinter::Cassette, "main"},
    {15, QPrinter::FormSource, nullptr},
}};
constexpr int AutomaticBin = 7;

const BinName *binOfCode(int code)
{
    for (const auto &b : BinNames)
        if (b.code == code) return &b;
    return nullptr;
}

int binCodeOfMediaSource(const QString &name)
{
    for (const auto &b : BinNames)
        if (b.mediaSource && name == QLatin1String(b.mediaSource)) return b.code;
    return 0;
}

// What the print system tells of one queue beyond Qt's printer information: its device URI, the trays it
// offers and its default tray.
struct QueueFacts
{
    QString deviceUri;
    QStringList mediaSources;
    QString defaultMediaSource;
};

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

// Without the print system's library a queue has no facts beyond Qt's printer information.
QueueFacts queueFacts(const QString &queue)
{
    QueueFacts facts;
    const CupsFunctions &cups = cupsFunctions();
    cups_dest_t *dest = namedDest(cups, queue);
    if (!dest) return facts;
    facts.deviceUri = deviceUriOf(cups, dest);
    if (cups_dinfo_t *info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *a = cups.findDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            for (int i = 0; i < cups.getCount(a); ++i)
                if (const char *s = cups.getString(a, i, nullptr)) facts.mediaSources << QString::fromUtf8(s);
        }
        if (ipp_attribute_t *a = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            if (const char *s = cups.getString(a, 0, nullptr))
                facts.defaultMediaSource = QString::fromUtf8(s);
        cups.freeDestInfo(info);
    }
    cups.freeDests(1, dest);
    return facts;
}

// Paper size codes are the system's paper ids as Qt knows them. Qt has no id for 14, folio (8 1/2 x 13
// inch); its sheet of that size is the German legal fan-fold, so code 14 stands for that sheet.
constexpr int FolioCode = 14;

QPageSize pageSizeOfCode(int code)
{
    if (code == FolioCode) return QPageSize(QPageSize::FanFoldGermanLegal);
    if (code <= 0) return QPageSize();
    const QPageSize size(QPageSize::id(code));
    return size.isValid() && size.windowsId() == code ? size : QPageSize();
}

int codeOfPageSize(const QPageSize &size)
{
    if (size.id() == QPageSize::FanFoldGermanLegal) return FolioCode;
    return size.windowsId();
}

QString portOf(const QPrinterInfo &info)
{
    if (!info.location().isEmpty()) return info.location();
    return deviceUriOf(info.printerName());
}

// The system's default printer; with no default set, Qt prints on the first installed printer, and so
// does the program.
QString defaultQueue()
{
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty()) name = names.first();
    }
    return name;
}

} // namespace

struct PrinterLayer::Impl
{
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPainter> painter;
    QString queue;            // the selected queue; the printer prints there unless a PDF file is set
    QString pdfPath;          // when not empty, pages go to this PDF file
    int binCode = 0;          // the bin asked for on the selected queue; 0 = the queue's default
    QString docName;          // of the next print document; empty: the program's name
    QueueFacts facts;         // of the selected queue
    QElapsedTimer factsTaken; // when

    void setQueue(const QString &name)
    {
        // The start-up selects the same queue several times within a few milliseconds; each asking
        // costs a round trip to the print system. Facts of a moment ago still hold.
        if (name != queue || !factsTaken.isValid() || factsTaken.elapsed() > FactsFreshMs) {
            facts = queueFacts(name);
            factsTaken.start();
        }
        queue = name;
        binCode = 0;
        if (pdfPath.isEmpty()) printer.setPrinterName(name);
        setMediaSourceOption();
    }

    // The tray asked for goes with the job as a CUPS option; without one the queue's default holds.
    void setMediaSourceOption()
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
        const BinName *bin = binOfCode(binCode);
        if (bin && bin->mediaSource && bin->code != AutomaticBin)
            options << QStringLiteral("media-source") << QString::fromLatin1(bin->mediaSource);
        engine->setProperty(CupsOptionsKey, options);
    }
};

PrinterLayer::PrinterLayer() = default;

PrinterLayer::~PrinterLayer()
{
    endDoc();
}

PrinterLayer::Impl &PrinterLayer::impl() const
{
    if (!d) {
        // A new printer follows the system's default printer, or the first one installed, as Qt
        // chooses it.
        d = std::make_unique<Impl>();
        d->setQueue(d->printer.printerName());
    }
    return *d;
}

QList<InstalledPrinter> PrinterLayer::installedPrinters() const
{
    QList<InstalledPrinter> list;
    const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo &info : infos)
        list.append({info.printerName(), info.makeAndModel(), portOf(info)});
    return list;
}

void PrinterLayer::followDefaultPrinter()
{
    impl().setQueue(defaultQueue());
}

QStringList PrinterLayer::installedPrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool PrinterLayer::selectPrinter(const QString &deviceName)
{
    if (deviceName.isEmpty() || !installedPrinterNames().contains(deviceName)) return false;
    impl().setQueue(deviceName);
    return true;
}

void PrinterLayer::takeChosenPrinter()
{
    Impl &p = impl();
    const QString name = p.printer.printerName();
    if (name == p.queue || p.printer.outputFormat() != QPrinter::NativeFormat) return;
    p.setQueue(name);
}

QString PrinterLayer::deviceName() const
{
    return impl().queue;
}

QString PrinterLayer::driverName() const
{
    return QPrinterInfo::printerInfo(impl().queue).makeAndModel();
}

QString PrinterLayer::port() const
{
    Impl &state = impl();
    const QPrinterInfo info = QPrinterInfo::printerInfo(state.queue);
    if (!info.location().isEmpty()) return info.location();
    return state.facts.deviceUri;
}

int PrinterLayer::paperSize() const
{
    return codeOfPageSize(impl().printer.pageLayout().pageSize());
}

bool PrinterLayer::setPaperSize(int code)
{
    Impl &state = impl();
    const QPageSize wanted = pageSizeOfCode(code);
    if (!wanted.isValid()) return false;
    if (state.pdfPath.isEmpty()) {
        // The queue must offer the size; a PDF file takes any.
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(state.queue).supportedPageSizes();
        bool offered = false;
        for (const QPageSize &s : sizes)
            offered = offered || s.id() == wanted.id();
        if (!offered) return false;
    }
    return state.printer.setPageSize(wanted) && state.printer.pageLayout().pageSize().id() == wanted.id();
}

int PrinterLayer::paperBin() const
{
    Impl &state = impl();
    if (state.binCode != 0) return state.binCode;
    if (!state.facts.defaultMediaSource.isEmpty())
        return binCodeOfMediaSource(state.facts.defaultMediaSource);
    return AutomaticBin;
}

bool PrinterLayer::setPaperBin(int code)
{
    Impl &state = impl();
    const BinName *bin = binOfCode(code);
    if (!bin || !bin->mediaSource) return false;
    // Every queue can choose its tray by itself; a named tray must be one the queue has.
    if (code != AutomaticBin && !state.facts.mediaSources.contains(QLatin1String(bin->mediaSource)))
        return false;
    state.binCode = code;
    state.printer.setPaperSource(bin->source);
    state.setMediaSourceOption();
    return true;
}

int PrinterLayer::copies() const
{
    return impl().printer.copyCount();
}

bool PrinterLayer::setCopies(int copies)
{
    Impl &state = impl();
    if (copies < 1) return false;
    state.printer.setCopyCount(copies);
    return state.printer.copyCount() == copies;
}

int PrinterLayer::orientation() const
{
    return impl().printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool PrinterLayer::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2) return false;
    return impl().printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
}

QPrinter &PrinterLayer::printer()
{
    return impl().printer;
}

void PrinterLayer::setOutputPdf(const QString &path)
{
    Impl &state = impl();
    endDoc();
    state.pdfPath = path;
    if (path.isEmpty()) {
        state.printer.setOutputFormat(QPrinter::NativeFormat);
        state.printer.setPrinterName(state.queue);
        state.setMediaSourceOption();
    } else {
        state.printer.setOutputFormat(QPrinter::PdfFormat);
        state.printer.setOutputFileName(path);
    }
}

QPainter *PrinterLayer::painter()
{
    Impl &state = impl();
    if (!state.painter) {
        // The name goes with this document only.
        state.printer.setDocName(docName());
        state.docName.clear();
        auto p = std::make_unique<QPainter>();
        if (!p->begin(&state.printer)) return nullptr;
        state.painter = std::move(p);
    }
    return state.painter.get();
}

void PrinterLayer::setDocName(const QString &name)
{
    impl().docName = name;
}

QString PrinterLayer::docName() const
{
    return impl().docName.isEmpty() ? DefaultPrintDocName : impl().docName;
}

void PrinterLayer::endDoc()
{
    if (d && d->painter) {
        d->painter->end();
        d->painter.reset();
    }
}

bool PrinterLayer::documentOpen() const
{
    return d && d->painter != nullptr;
}
