// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's facts from the Windows spooler. Its trays are Windows' own bin codes, which the
// program's codes are; Qt's Windows print engine puts the paper source set on the printer into the job's
// settings, so a job needs nothing more.
#include "settings/printqueue.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <vector>
#include <windows.h>

namespace {

// The printer's spooler information (PRINTER_INFO_2: its port and default settings), or nothing.
class PrinterInfo2
{
public:
    explicit PrinterInfo2(const QString &name)
    {
        std::wstring printer = name.toStdWString();
        HANDLE h = nullptr;
        if (name.isEmpty() || !OpenPrinterW(printer.data(), &h, nullptr)) return;
        DWORD needed = 0;
        GetPrinterW(h, 2, nullptr, 0, &needed);
        if (needed > 0) {
            m_buffer.resize(needed);
            if (!GetPrinterW(h, 2, m_buffer.data(), needed, &needed)) m_buffer.clear();
        }
        ClosePrinter(h);
    }
    const PRINTER_INFO_2W *get() const
    {
        return m_buffer.empty() ? nullptr : reinterpret_cast<const PRINTER_INFO_2W *>(m_buffer.data());
    }

private:
    std::vector<BYTE> m_buffer;
};

QString portOf(const PRINTER_INFO_2W *info)
{
    return info && info->pPortName ? QString::fromWCharArray(info->pPortName) : QString();
}

} // namespace

QueueFacts AskQueueFacts(const QString &queue)
{
    QueueFacts facts;
    const PrinterInfo2 printer(queue);
    const PRINTER_INFO_2W *info = printer.get();
    if (!info) return facts;
    facts.deviceUri = portOf(info);
    const std::wstring name = queue.toStdWString();
    const int count = DeviceCapabilitiesW(name.c_str(), info->pPortName, DC_BINS, nullptr, nullptr);
    if (count > 0) {
        std::vector<WORD> bins(static_cast<size_t>(count));
        if (DeviceCapabilitiesW(name.c_str(), info->pPortName, DC_BINS,
                                reinterpret_cast<wchar_t *>(bins.data()), nullptr) == count)
            for (WORD bin : bins)
                facts.bins << bin;
    }
    if (info->pDevMode && (info->pDevMode->dmFields & DM_DEFAULTSOURCE))
        facts.defaultBin = info->pDevMode->dmDefaultSource;
    return facts;
}

QString PortOf(const QPrinterInfo &printer)
{
    return portOf(PrinterInfo2(printer.printerName()).get());
}

QString PortOf(const QPrinterInfo &, const QueueFacts &facts)
{
    return facts.deviceUri;
}

// Every tray of Windows' own has a bin code.
bool PrintSystemNamesBin(int code)
{
    return code >= DMBIN_FIRST && code <= DMBIN_LAST;
}

void AskBinForJob(QPrinter &, int) {}
