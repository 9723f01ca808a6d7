// SPDX-License-Identifier: GPL-3.0-or-later
// The test record's start-up defaults, the new-test clear and its fixed texts.
#include "core/testrecord.h"

#include <QTest>

class TestTestRecord : public QObject
{
    Q_OBJECT
private slots:
    void startUpDefaults();
    void newTestKeepsIdentityAndMethod();
    void presetTimes();
    void fixedTexts();
};

void TestTestRecord::startUpDefaults()
{
    TestRecord r;
    r.SurveyName = QStringLiteral("前の調査");
    r.RecIgnore[5] = 1;
    r.FitPoints = AnalysisImpossible;
    ResetTestRecordAtStartUp(r, 1);
    QCOMPARE(r.SurveyName, QString());
    QCOMPARE(r.BoreholeNo, QString());
    QCOMPARE(r.Method, int16_t(1));
    QCOMPARE(r.DefaultMethod, int16_t(1));
    QCOMPARE(r.FitPoints, 4.0f);
    QVERIFY(!r.analysisImpossible());
    QCOMPARE(r.Notes, QStringLiteral("特記事項"));
    QCOMPARE(r.TestKind, int16_t(0));
    QCOMPARE(r.RecIgnore[5], int16_t(0));
    QCOMPARE(r.RateRowCount, 0);
    QCOMPARE(r.RecRowCount, 0);
    QCOMPARE(r.RateText, QString());
}

void TestTestRecord::newTestKeepsIdentityAndMethod()
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.SurveyName = QStringLiteral("調査");
    r.BoreholeNo = QStringLiteral("B-1");
    r.Method = r.DefaultMethod = 1;
    r.DepthTop = 2;
    r.DepthBottom = 4;
    r.InitialLevel = 1.5f;
    r.StableLevel = 5.5f;
    r.TestKind = 1;
    r.FitPoints = AnalysisImpossible;
    r.Notes = QStringLiteral("記事");
    r.RateTime[3] = 6;
    r.RateVolume[8] = 2;
    r.RecTime[29] = 80;
    r.RecLevel[1] = 4;
    r.RecIgnore[0] = 1;
    r.RecIgnore[7] = 1;
    r.RateText = QStringLiteral("6.00");
    r.RateRowCount = 3;
    r.RecRowCount = 12;
    ClearTestRecord(r);
    QCOMPARE(r.SurveyName, QStringLiteral("調査"));
    QCOMPARE(r.BoreholeNo, QStringLiteral("B-1"));
    QCOMPARE(r.Method, int16_t(1));
    QCOMPARE(r.DefaultMethod, int16_t(1));
    QCOMPARE(r.DepthTop, 0.0f);
    QCOMPARE(r.DepthBottom, 0.0f);
    QCOMPARE(r.InitialLevel, 0.0f);
    QCOMPARE(r.StableLevel, 0.0f);
    QCOMPARE(r.TestKind, int16_t(0));
    QCOMPARE(r.FitPoints, 4.0f);
    QCOMPARE(r.Notes, QStringLiteral("特記事項"));
    QCOMPARE(r.RateTime[3], 0.0f);
    QCOMPARE(r.RateVolume[8], 0.0f);
    QCOMPARE(r.RecTime[29], 0.0f);
    QCOMPARE(r.RecLevel[1], 0.0f);
    QCOMPARE(r.RecIgnore[7], int16_t(0));
    QCOMPARE(r.RecIgnore[0], int16_t(1)); // unchanged
    QCOMPARE(r.RateText, QStringLiteral("6.00"));
    QCOMPARE(r.RateRowCount, 3);
    QCOMPARE(r.RecRowCount, 12);
}

void TestTestRecord::presetTimes()
{
    const float expected[] = {0.5f, 1,  1.5f, 2,  3,  4,  5,  6,  8,  10, 12, 14, 16,
                              18,   20, 25,   30, 35, 40, 45, 50, 55, 60, 70, 80};
    QCOMPARE(PresetRecoveryTimes[0], 0.0f);
    for (int i = 1; i <= 25; ++i)
        QCOMPARE(PresetRecoveryTimes[size_t(i)], expected[i - 1]);
    for (int i = 26; i <= 29; ++i)
        QCOMPARE(PresetRecoveryTimes[size_t(i)], 0.0f);
}

void TestTestRecord::fixedTexts()
{
    QCOMPARE(VolumeWord(0), QStringLiteral("揚水量"));
    QCOMPARE(VolumeWord(1), QStringLiteral("注水量"));
    QCOMPARE(AbscissaTitle(0), QStringLiteral("t/t'"));
    QCOMPARE(AbscissaTitle(1), QStringLiteral("t (分)"));
    QCOMPARE(SinceStopLabel(0), QStringLiteral("t'(分)"));
    QCOMPARE(SinceStopLabel(1), QStringLiteral("t(分)"));
    QCOMPARE(ElapsedLabel(0), QStringLiteral("t(分)"));
    QCOMPARE(ElapsedLabel(1), QStringLiteral("t'(分)"));
}

QTEST_APPLESS_MAIN(TestTestRecord)
#include "tst_testrecord.moc"
