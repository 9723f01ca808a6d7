// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/testrecord.h"

#include "core/numbers.h"

const std::array<float, WindowRecoveryRows> PresetRecoveryTimes = {
    0.0f,  0.5f,  1.0f,  1.5f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f,  8.0f,  10.0f, 12.0f, 14.0f, 16.0f, 18.0f,
    20.0f, 25.0f, 30.0f, 35.0f, 40.0f, 45.0f, 50.0f, 55.0f, 60.0f, 70.0f, 80.0f, 0.0f,  0.0f,  0.0f,  0.0f};

void ResetTestRecordAtStartUp(TestRecord &record, int16_t method)
{
    record = TestRecord{};
    record.Method = method;
    record.DefaultMethod = method;
    record.FitPoints = 4;
    record.Notes = DefaultNotes;
}

void ClearTestRecord(TestRecord &r)
{
    r.DepthTop = r.DepthBottom = r.InitialLevel = r.StableLevel = 0;
    r.TestKind = 0;
    r.FitPoints = 4;
    r.Notes = DefaultNotes;
    for (int i = 1; i <= WindowRateRows; ++i)
        r.RateTime[i] = r.RateVolume[i] = 0;
    r.RecTime[0] = 0;
    r.RecLevel[0] = 0;
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        r.RecTime[i] = r.RecLevel[i] = 0;
        r.RecIgnore[i] = 0;
    }
}

QString VolumeWord(int testKind)
{
    return testKind == 1 ? QStringLiteral("注水量") : QStringLiteral("揚水量");
}
QString AbscissaTitle(int method)
{
    return method == 1 ? QStringLiteral("t (分)") : QStringLiteral("t/t'");
}
QString SinceStopLabel(int method)
{
    return method == 1 ? QStringLiteral("t(分)") : QStringLiteral("t'(分)");
}
QString ElapsedLabel(int method)
{
    return method == 1 ? QStringLiteral("t'(分)") : QStringLiteral("t(分)");
}

QString PresetTimeText(int row)
{
    const float t =
        row > 0 && row < WindowRecoveryRows ? PresetRecoveryTimes[static_cast<size_t>(row)] : 0.0f;
    return t > 0 ? FormatMask(t, Mask::D2) : QString();
}
