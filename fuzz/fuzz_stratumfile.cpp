// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of the stratum file. A table that reads either writes, and the
// written text reads back to the same names and depths (to the seven digits the file keeps) with
// the same text on a second writing, or it is refused with a reason.
#include "fuzz/fuzzinput.h"
#include "strata/stratumfile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = decodedInput(data, size);
    if (!text) return 0;
    StratumTable table;
    table.StratumDepth.fill(1.0f);
    ReadStratumText(*text, table);
    for (size_t i = 0; i < StratumSlots; ++i)
        check(std::isfinite(table.StratumDepth[i]));

    QString error;
    const QString written = StratumFileText(table, &error);
    if (written.isEmpty()) {
        check(!error.isEmpty());
        return 0;
    }
    checkWritable(written);
    check(written.count(QLatin1String("\r\n")) == StratumRows);
    StratumTable again;
    ReadStratumText(written, again);
    for (size_t i = 0; i < StratumRows; ++i) {
        check(again.StratumName[i] == table.StratumName[i]);
        const float a = again.StratumDepth[i], b = table.StratumDepth[i];
        check(std::fabs(a - b) <= 1e-6f * std::fabs(b) ||
              (std::fabs(b) < 1e-30f && std::fabs(a - b) < 1e-36f));
    }
    check(again.StratumDepth[StratumRows] == 0.0f && again.StratumName[StratumRows].isEmpty());
    check(StratumFileText(again) == written);
    return 0;
}
