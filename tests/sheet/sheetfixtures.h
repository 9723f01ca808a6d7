// SPDX-License-Identifier: GPL-3.0-or-later
// Small fixtures of the sheet tests: a realistic pumping test and one recorded drawing of a sheet.
#pragma once

#include "core/analysis.h"
#include "sheet/datasheet.h"
#include "sheet/drawingsurface.h"
#include "tests/support/testsupport.h"

#include <cmath>
#include <functional>

// A pumping test by the recovery formula: five 2-minute intervals of about 10 litres, 25 readings at
// the standard times recovering from 6.7 m towards 3.5 m.
inline TestRecord SamplePumpingTest()
{
    TestRecord r = TestSupport::HeadedTest(
        0, {.survey = QStringLiteral("令和8年度 一般国道123号 道路改良工事 地質調査業務"),
            .borehole = QStringLiteral("No.3 (B-3)"),
            .depthTop = 10.0f,
            .depthBottom = 11.0f,
            .initialLevel = 3.5f,
            .stableLevel = 6.7f,
            .notes = QStringLiteral("砂礫層を対象とした試験。\r\n揚水はポンプによる。")});
    r.RateRowCount = 5;
    const float volumes[] = {0, 10.2f, 9.8f, 10.1f, 9.9f, 10.0f};
    for (size_t i = 1; i <= 5; ++i) {
        r.RateTime[i] = 2.0f * static_cast<float>(i);
        r.RateVolume[i] = volumes[i];
    }
    r.RecRowCount = 25;
    for (size_t i = 1; i <= 25; ++i) {
        const double tp = PresetRecoveryTimes[i];
        const double s = 1.9 * std::log10((10 + tp) / tp) + 0.02 * std::sin(static_cast<double>(i));
        r.RecTime[i] = static_cast<float>(tp);
        r.RecLevel[i] = static_cast<float>(std::round((3.5 + s) * 1000) / 1000);
    }
    return r;
}

// The sample test with values beyond the entry boxes' masks: depths and levels with a third decimal,
// rate times with a second, volumes with a fourth, recovery times with a third, levels with a fourth.
inline TestRecord BeyondTheMasksTest()
{
    TestRecord t = SamplePumpingTest();
    t.DepthTop = 10.004f;
    t.DepthBottom = 11.456f;
    t.InitialLevel = 3.4567f;
    t.StableLevel = 6.7049f;
    t.FitPoints = 0; // an old file without a count: four
    for (size_t i = 1; i <= 5; ++i) {
        t.RateTime[i] = 2.04f * static_cast<float>(i);
        t.RateVolume[i] += 0.0044f * static_cast<float>(i);
    }
    for (size_t i = 1; i <= 25; ++i) {
        t.RecTime[i] += 0.044f;
        t.RecLevel[i] += 0.00049f;
    }
    return t;
}

// One sheet drawn on a recording A4 image (300 dpi unless told) from the record's own counts.
struct SheetRun
{
    TestRecord test;
    AnalysisResult analysis;
    AppSettings settings;
    QString ownerLine = QStringLiteral("Hytrace 試験用");
    ImageSurface surface;
    DataSheetOutcome outcome;

    explicit SheetRun(const TestRecord &record, const std::function<void(AnalysisResult &)> &adjust = {},
                      int keepDeltaSInGraph = 1, float scale = 1, LineWidths widths = {0, 1, 2, 3, 3},
                      double dpi = 300)
        : test(record), surface(QSizeF(A4WidthMm, A4HeightMm), dpi)
    {
        settings.KeepDeltaSInGraph = static_cast<int16_t>(keepDeltaSInGraph);
        DeriveFromRecord(test, analysis);
        if (adjust) adjust(analysis);
        surface.setRecording(true);
        outcome = DrawDataSheet({surface, test, analysis, settings, ownerLine, scale, widths});
    }

    const QList<DrawnItem> &items() const { return surface.recorded(); }
};
