// SPDX-License-Identifier: GPL-3.0-or-later
// Small test records for the result list tests, written as test files where a test needs files.
#pragma once

#include "core/testfile.h"
#include "core/testrecord.h"
#include "strata/stratumfile.h"
#include "tests/support/testsupport.h"

#include <QString>

namespace ListFixtures {

// A pumping test of No.1 from 10.00 to 12.00 m, 15 litres in 10 minutes (1.5 l/min), stable level
// 3.45 m, last recovery level 4.56 m, five readings that fit.
inline TestRecord pumpingTest()
{
    TestRecord r = TestSupport::HeadedTest(0, {.survey = QStringLiteral("試験調査"),
                                               .borehole = QStringLiteral("No.1"),
                                               .depthTop = 10.0f,
                                               .depthBottom = 12.0f,
                                               .initialLevel = 3.0f,
                                               .stableLevel = 3.45f});
    TestSupport::SetRateRows(r, {{10.0f, 15.0f}});
    TestSupport::SetReadings(r, {{1, 6.0f}, {2, 5.5f}, {3, 5.2f}, {5, 4.9f}, {10, 4.56f}});
    return r;
}

inline StratumTable threeLayers()
{
    StratumTable t;
    t.StratumDepth[0] = 2.0f;
    t.StratumName[0] = QStringLiteral("粘性土");
    t.StratumDepth[1] = 5.0f;
    t.StratumName[1] = QStringLiteral("砂質土");
    t.StratumDepth[2] = 9.0f;
    t.StratumName[2] = QStringLiteral("礫混り土");
    return t;
}

} // namespace ListFixtures
