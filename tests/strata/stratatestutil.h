// SPDX-License-Identifier: GPL-3.0-or-later
// A table helper of the stratum tests.
#pragma once

#include "strata/stratumfile.h"

// Every slot filled with a recognisable row "層1" at 1 m .. "層21" at 21 m, the spare included.
inline StratumTable filledTable()
{
    StratumTable t;
    for (size_t i = 0; i < StratumSlots; ++i) {
        t.StratumDepth[i] = static_cast<float>(i + 1);
        t.StratumName[i] = QStringLiteral("層%1").arg(i + 1);
    }
    return t;
}
