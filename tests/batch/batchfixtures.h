// SPDX-License-Identifier: GPL-3.0-or-later
// A recovery test that analyses, written as numbered test files where a test needs a series.
#pragma once

#include "core/testfile.h"
#include "core/testrecord.h"
#include "tests/support/testsupport.h"

#include <QString>

namespace BatchFixtures {

// A pumping test from 3.00 to 5.00 m: two rate rows, six readings recovering towards the stable level.
inline TestRecord recoveryTest(const QString &borehole)
{
    TestRecord r = TestSupport::HeadedTest(0, {.survey = QStringLiteral("連続印刷の調査"),
                                               .borehole = borehole,
                                               .depthTop = 3.0f,
                                               .depthBottom = 5.0f,
                                               .initialLevel = 1.2f,
                                               .stableLevel = 1.35f});
    TestSupport::SetRateRows(r, {{5, 7.5f}, {10, 7.0f}});
    r.RecLevel[0] = r.StableLevel;
    TestSupport::SetReadings(r, {{0.5f, 3.9f}, {1, 3.2f}, {2, 2.6f}, {3, 2.2f}, {5, 1.9f}, {8, 1.7f}});
    return r;
}

// Writes folder/stem + nn + ".HYT" for every number given; the borehole names the number.
inline bool writeSeries(const QString &folder, const QString &stem, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        if (!WriteTestFile(QStringLiteral("%1/%2%3.HYT").arg(folder, stem).arg(n, 2, 10, QLatin1Char('0')),
                           recoveryTest(QStringLiteral("No.%1").arg(n))))
            return false;
    return true;
}

} // namespace BatchFixtures
