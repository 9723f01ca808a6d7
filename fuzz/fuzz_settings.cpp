// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of "HYTSET.INI". Whatever it reads must write (all fifteen
// lines) and read back to the same values, and the second writing must equal the first.
#include "core/settingsfile.h"
#include "fuzz/fuzzinput.h"

namespace {

bool sameValues(const Session &a, const Session &b)
{
    return a.test.Method == b.test.Method && a.settings.A4Locked == b.settings.A4Locked &&
           a.settings.LineWidth == b.settings.LineWidth && a.settings.GraphColor == b.settings.GraphColor &&
           a.settings.KExponentStyle == b.settings.KExponentStyle &&
           a.settings.KeepDeltaSInGraph == b.settings.KeepDeltaSInGraph &&
           a.printer.PrinterName == b.printer.PrinterName && a.printer.PaperSize == b.printer.PaperSize &&
           a.printer.PaperBin == b.printer.PaperBin && a.printer.Orientation == b.printer.Orientation &&
           a.printer.Copies == b.printer.Copies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = decodedInput(data, size);
    if (!text) return 0;
    Session read;
    read.OwnPrinterDialog = true;
    ReadSettingsText(read, *text);

    const QString written = SettingsText(read);
    checkWritable(written);
    check(written.count(QLatin1String("\r\n")) >= 15);
    Session again;
    again.OwnPrinterDialog = true;
    ReadSettingsText(again, written);
    check(sameValues(read, again));
    check(again.test.DefaultMethod == again.test.Method);
    check(SettingsText(again) == written);
    return 0;
}
