// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/printersurface.h"

#include "settings/printerlayer.h"

#include <QPageLayout>
#include <QPrinter>

PrinterSurface::PrinterSurface(PrinterLayer &printer) : m_printer(printer) {}

void PrinterSurface::EndDoc()
{
    m_printer.endDoc();
}
void PrinterSurface::DocName(const QString &name)
{
    m_printer.setDocName(name);
}
int PrinterSurface::PaperSize() const
{
    return m_printer.paperSize();
}
bool PrinterSurface::PaperSize(int code)
{
    return m_printer.setPaperSize(code);
}
int PrinterSurface::Orientation() const
{
    return m_printer.orientation();
}
bool PrinterSurface::Orientation(int orientation)
{
    return m_printer.setOrientation(orientation);
}

QPainter *PrinterSurface::painter()
{
    return m_printer.painter();
}

const QPaintDevice *PrinterSurface::measureDevice() const
{
    return &m_printer.printer();
}

SurfaceGeometry PrinterSurface::geometry() const
{
    QPrinter &printer = m_printer.printer();
    const QPageLayout layout = printer.pageLayout();
    const int dpi = printer.resolution();
    SurfaceGeometry g;
    g.dpiX = g.dpiY = dpi;
    // A painter on the printer starts at the printable area's corner.
    g.drawable = QRectF(QPointF(0, 0), QSizeF(layout.paintRectPixels(dpi).size()));
    g.sheetTwips = layout.fullRect(QPageLayout::Millimeter).size() / MmPerInch * TwipsPerInch;
    // Pens count in the pixels of a 600 dpi printer, whatever the driver's resolution.
    g.penScale = dpi / 600.0;
    return g;
}
