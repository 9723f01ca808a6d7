// SPDX-License-Identifier: GPL-3.0-or-later
// The printer in use as a drawing surface: its printable area is the drawable area, its paper the
// sheet; EndDoc ends the print document, so what was drawn since prints as one job.
#pragma once

#include "sheet/drawingsurface.h"

class PrinterLayer;

class PrinterSurface : public DrawingSurface
{
public:
    explicit PrinterSurface(PrinterLayer &printer);

    void EndDoc() override;
    void DocName(const QString &name) override;
    int PaperSize() const override;
    bool PaperSize(int code) override;
    int Orientation() const override;
    bool Orientation(int orientation) override;

protected:
    QPainter *painter() override;
    const QPaintDevice *measureDevice() const override;
    SurfaceGeometry geometry() const override;

private:
    PrinterLayer &m_printer;
};
