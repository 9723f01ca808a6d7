// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of "HYTLIST.DAT". A selection that reads writes, and the
// written file reads back to the same title and rows (a double quote becomes "”", as the file
// cannot carry one); one that does not read leaves the state as it was.
#include "core/testfile.h"
#include "fuzz/fuzzinput.h"
#include "list/listselection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = decodedInput(data, size);
    if (!text) return 0;
    ListState state;
    state.Selection[0].Stem = QStringLiteral("HYT");
    if (!ReadListSelectionText(*text, state)) {
        check(state.ListTitle == DefaultListTitle && state.Selection[0].Stem == QStringLiteral("HYT"));
        return 0;
    }

    const QString written = ListSelectionText(state.Selection, state.ListTitle);
    checkWritable(written);
    ListState again;
    check(ReadListSelectionText(written, again));
    check(again.ListTitle == WithoutDoubleQuotes(state.ListTitle));
    for (size_t r = 0; r < ListRowCount; ++r) {
        check(again.Selection[r].Folder == WithoutDoubleQuotes(state.Selection[r].Folder));
        check(again.Selection[r].Stem == WithoutDoubleQuotes(state.Selection[r].Stem));
        check(again.Selection[r].StratumFile == WithoutDoubleQuotes(state.Selection[r].StratumFile));
    }
    check(ListSelectionText(again.Selection, again.ListTitle) == written);
    return 0;
}
