// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/printerlayer.h"

#include "settings/printqueue.h"

#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>

namespace {

// How long the facts of the selected queue are taken as they are before the print system is asked again.
constexpr qint64 FactsFreshMs = 2000;

// The paper bin codes and Qt's paper sources.
struct BinName
{
    int code;
    QPrinter::PaperSource source;
};
constexpr std::array<BinName, 13> BinNames{{
    {1, QPrinter::Upper},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};
constexpr int AutomaticBin = 7;

const BinName *binOfCode(int code)
{
    for (const auto &b : BinNames)
        if (b.code == code) return &b;
    return nullptr;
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
            facts = AskQueueFacts(name);
            factsTaken.start();
        }
        queue = name;
        binCode = 0;
        if (pdfPath.isEmpty()) printer.setPrinterName(name);
        setMediaSourceOption();
    }

    void setMediaSourceOption() { AskBinForJob(printer, binCode); }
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
        list.append({info.printerName(), info.makeAndModel(), PortOf(info)});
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
    return PortOf(QPrinterInfo::printerInfo(state.queue), state.facts);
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
    return state.facts.defaultBin.value_or(AutomaticBin);
}

bool PrinterLayer::setPaperBin(int code)
{
    Impl &state = impl();
    const BinName *bin = binOfCode(code);
    if (!bin || !PrintSystemNamesBin(code)) return false;
    // Every queue can choose its tray by itself; a named tray must be one the queue has.
    if (code != AutomaticBin && !state.facts.bins.contains(code)) return false;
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
