// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of "BDXITEM.TXT". The names read write as their list, which
// reads back to the non-empty names of slots 0..19 the file can carry, in the same order.
#include "fuzz/fuzzinput.h"
#include "strata/stratumfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = decodedInput(data, size);
    if (!text) return 0;
    const StratumItemList items = ReadStratumItemText(*text);

    const QString written = StratumItemListText(items);
    checkWritable(written);
    const StratumItemList again = ReadStratumItemText(written);
    size_t k = 0;
    for (size_t i = 0; i < StratumRows; ++i) {
        const QString &name = items[i];
        if (name.isEmpty() || name.contains(u'"') || name.contains(u'\r') || name.contains(u'\n') ||
            !Cp932::canEncode(name))
            continue;
        check(again[k++] == name);
    }
    for (; k < StratumItemSlots; ++k)
        check(again[k].isEmpty());
    check(StratumItemListText(again) == written);
    return 0;
}
