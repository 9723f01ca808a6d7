// SPDX-License-Identifier: GPL-3.0-or-later
// The derivations and the moving-window fit of the recovery analysis.
#include "core/analysis.h"
#include "core/analysisdetails.h"
#include "core/testfile.h"

#include <QTest>
#include <cmath>
#include <vector>

struct Reading
{
    float t;
    float level;
    int16_t ignore = 0;
};
Q_DECLARE_METATYPE(std::vector<Reading>)

namespace {

// One rate row of `volume` litres over `minutes`, the interval top..bottom, the initial level 0 (so
// s' is the level itself), and the readings.
TestRecord makeRecord(int method, float minutes, float volume, float top, float bottom,
                      const std::vector<Reading> &readings, float fitPoints = 4)
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, int16_t(method));
    r.DepthTop = top;
    r.DepthBottom = bottom;
    r.RateRowCount = 1;
    r.RateTime[1] = minutes;
    r.RateVolume[1] = volume;
    r.FitPoints = fitPoints;
    r.RecRowCount = int(readings.size());
    for (size_t i = 0; i < readings.size(); ++i) {
        r.RecTime[i + 1] = readings[i].t;
        r.RecLevel[i + 1] = readings[i].level;
        r.RecIgnore[i + 1] = readings[i].ignore;
    }
    return r;
}

// Method 1 (abscissa t'), t' = 1, 10, 100, 1000: s' falls 0.5 m, that is 50 cm, a power of ten.
std::vector<Reading> fiftyPerDecade()
{
    return {{1, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}};
}

bool fit(TestRecord &r, AnalysisResult &a)
{
    DeriveFromRecord(r, a);
    return FitRecovery(r, a);
}

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void workedExample();
    void mantissaRoundsToTen();
    void rateTextRoundsTheSingleMeanRate();
    void meanRateAndIntervalLength_data();
    void meanRateAndIntervalLength();
    void conductivityTexts_data();
    void conductivityTexts();
    void firstOfEqualSlopesWins_data();
    void firstOfEqualSlopesWins();
    void steepestOfThreeWindows();
    void ignoredReadingsAreSkipped();
    void signFollowsTheMethod();
    void smallFitPointsBecomeFour_data();
    void smallFitPointsBecomeFour();
    void fractionalFitPointsUseTheWholePart();
    void failures_data();
    void failures();
    void failedFitKeepsCompletedSteps();
    void deriveFromWindowCounts_data();
    void deriveFromWindowCounts();
    void derivedValues();
    void divisionsByZeroDoNotCrash();
    void details_data();
    void details();
    void sensitivityStopsAtTen();
    void markedTestIsNotFitted();
    void savedResultTexts_data();
    void savedResultTexts();
    void notAnalysableReasons_data();
    void notAnalysableReasons();
};

void TestAnalysis::workedExample()
{
    // 60 l over 10 min, L = 200 cm, ds' = -50 cm: Q = 100 cm3/s, k = 2.3 x 100 / (12.56636 x 200 x 50).
    TestRecord r = makeRecord(1, 10, 60, 2, 4, fiftyPerDecade());
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(a.UsedPointCount, 4);
    QCOMPARE(a.DeltaS, -50.0f);
    QCOMPARE(a.Intercept, 300.0f);
    QCOMPARE(a.RateCm3s, 100.0f);
    QCOMPARE(a.IntervalLengthCm, 200.0f);
    QCOMPARE(a.TotalVolume, 60.0f);
    QCOMPARE(a.MeanRate, 6.0f);
    QCOMPARE(a.Conductivity, float(230.0 / (12.56636 * 200 * 50)));
    QCOMPARE(r.RateText, QStringLiteral("6.00"));
    QCOMPARE(r.KMantissaText, QStringLiteral("1.83"));
    QCOMPARE(r.KExponentText, QStringLiteral("-3"));
    QCOMPARE(r.FitPoints, 4.0f);
}

void TestAnalysis::mantissaRoundsToTen()
{
    // L = 3662 cm gives k = 230 / (12.56636 x 3662 x 50) = 9.996E-05: the mantissa shows 10.00.
    TestRecord r = makeRecord(1, 10, 60, 0, 36.62f, fiftyPerDecade());
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QVERIFY(std::fabs(a.Conductivity - 9.996e-5f) < 1e-8f);
    QCOMPARE(r.KMantissaText, QStringLiteral("10.00"));
    QCOMPARE(r.KExponentText, QStringLiteral("-5"));
}

void TestAnalysis::rateTextRoundsTheSingleMeanRate()
{
    // 8.0 + 7.8 + 7.9 + 7.7 = 31.4 litres over 8 minutes is 3.925 l/min: "3.93", not the "3.92" of the
    // single-precision sum's binary residue.
    TestRecord r = makeRecord(1, 8, 0, 2, 4, fiftyPerDecade());
    const float volumes[] = {8.0f, 7.8f, 7.9f, 7.7f};
    r.RateRowCount = 4;
    for (int i = 1; i <= 4; ++i) {
        r.RateTime[size_t(i)] = float(2 * i);
        r.RateVolume[size_t(i)] = volumes[i - 1];
    }
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(r.RateText, QStringLiteral("3.93"));
}

// The mean rate in l/min, its text and the signed interval length in cm of a few awkward tests.
void TestAnalysis::meanRateAndIntervalLength_data()
{
    QTest::addColumn<float>("minutes");
    QTest::addColumn<float>("volume");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<float>("meanRate");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<float>("lengthCm");
    QTest::newRow("worked example") << 10.0f << 60.0f << 2.0f << 4.0f << 6.0f << QStringLiteral("6.00")
                                    << 200.0f;
    QTest::newRow("beyond the masks")
        << 10.2f << 50.0664f << 10.004f << 11.456f << 4.90847063f << QStringLiteral("4.91") << 145.200058f;
    QTest::newRow("a third") << 3.0f << 1.0f << 10.33f << 12.91f << 0.333333343f << QStringLiteral("0.33")
                             << 258.0f;
    QTest::newRow("reversed") << 7.0f << 22.2f << 12.5f << 10.0f << 3.17142868f << QStringLiteral("3.17")
                              << -250.0f;
    QTest::newRow("a centimetre") << 0.7f << 0.123f << 12.34f << 12.35f << 0.175714299f
                                  << QStringLiteral("0.18") << 1.00002289f;
}

void TestAnalysis::meanRateAndIntervalLength()
{
    QFETCH(float, minutes);
    QFETCH(float, volume);
    QFETCH(float, top);
    QFETCH(float, bottom);
    TestRecord r = makeRecord(1, minutes, volume, top, bottom, fiftyPerDecade());
    AnalysisResult a;
    fit(r, a);
    // Bit for bit: the quotient and the length as single-precision values of the double computation.
    QFETCH(float, meanRate);
    QFETCH(float, lengthCm);
    QVERIFY(a.MeanRate == meanRate);
    QTEST(r.RateText, "rateText");
    QVERIFY(a.IntervalLengthCm == lengthCm);
}

void TestAnalysis::conductivityTexts_data()
{
    QTest::addColumn<float>("k");
    QTest::addColumn<QString>("mantissa");
    QTest::addColumn<QString>("exponent");
    QTest::newRow("a half of the single's digits rounds up") << 1.835e-3f << "1.84"
                                                             << "-3";
    QTest::newRow("mantissa reaching ten") << 9.996e-5f << "10.00"
                                           << "-5";
    QTest::newRow("above one") << 12.34f << "1.23"
                               << "1";
}

void TestAnalysis::conductivityTexts()
{
    QFETCH(float, k);
    QFETCH(QString, mantissa);
    QFETCH(QString, exponent);
    QString m, e;
    ConductivityTexts(k, &m, &e);
    QCOMPARE(m, mantissa);
    QCOMPARE(e, exponent);
}

void TestAnalysis::firstOfEqualSlopesWins_data()
{
    QTest::addColumn<float>("middle");
    QTest::addColumn<float>("deltaS");
    // Windows of two points at t' = 1, 10, 100: s' 100 cm, middle, 100 cm.
    QTest::newRow("-12 then +12") << 0.88f << -12.0f;
    QTest::newRow("+12 then -12") << 1.12f << 12.0f;
}

void TestAnalysis::firstOfEqualSlopesWins()
{
    QFETCH(float, middle);
    QFETCH(float, deltaS);
    TestRecord r = makeRecord(1, 10, 60, 2, 4, {{1, 1.0f}, {10, middle}, {100, 1.0f}}, 2);
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(a.DeltaS, deltaS);
}

void TestAnalysis::steepestOfThreeWindows()
{
    // Six used readings, four a window: points 1-4, 2-5, 3-6. Only the last window holds the drop of
    // the sixth reading, and its slope wins.
    TestRecord r = makeRecord(
        1, 10, 60, 2, 4, {{1, 1.0f}, {10, 1.0f}, {100, 1.0f}, {1000, 1.0f}, {10000, 1.0f}, {100000, 0.0f}});
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(a.UsedPointCount, 6);
    // Window 3-6: x = 2, 3, 4, 5 and y = 100, 100, 100, 0 cm: slope -30.
    QCOMPARE(a.DeltaS, -30.0f);
}

void TestAnalysis::ignoredReadingsAreSkipped()
{
    // The ignored third reading is far off the line: the one window spans its neighbours.
    TestRecord r =
        makeRecord(1, 10, 60, 2, 4, {{1, 3.0f}, {10, 2.5f}, {50, 9.0f, 1}, {100, 2.0f}, {1000, 1.5f}});
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(a.UsedPointCount, 4);
    QCOMPARE(a.DeltaS, -50.0f);
    QCOMPARE(r.KMantissaText, QStringLiteral("1.83"));
}

void TestAnalysis::signFollowsTheMethod()
{
    // A pumping test that recovers along s' = 1.5 log10(t/t') after 10 minutes of pumping.
    std::vector<Reading> readings;
    for (float t : {1.0f, 2.0f, 4.0f, 8.0f, 16.0f})
        readings.push_back({t, float(1.5 * std::log10((10.0 + t) / t))});
    for (int method : {0, 1}) {
        TestRecord r = makeRecord(method, 10, 60, 2, 4, readings);
        AnalysisResult a;
        QVERIFY(fit(r, a));
        if (method == 0)
            QVERIFY(std::fabs(a.DeltaS - 150.0f) < 1e-3f);
        else
            QVERIFY(a.DeltaS < 0);
    }
}

void TestAnalysis::smallFitPointsBecomeFour_data()
{
    QTest::addColumn<float>("fitPoints");
    QTest::newRow("0") << 0.0f;
    QTest::newRow("1") << 1.0f;
    QTest::newRow("negative") << -3.0f;
}

void TestAnalysis::smallFitPointsBecomeFour()
{
    QFETCH(float, fitPoints);
    TestRecord r = makeRecord(1, 10, 60, 2, 4,
                              {{1, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}, {10000, 0.5f}}, fitPoints);
    AnalysisResult a;
    QVERIFY(fit(r, a));
    QCOMPARE(r.FitPoints, 4.0f);
    // Four points a window: 1-4 (slope -50) and 2-5 (slope -65).
    QCOMPARE(a.DeltaS, -65.0f);
}

void TestAnalysis::fractionalFitPointsUseTheWholePart()
{
    const std::vector<Reading> readings = {{1, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}, {10000, 0.5f}};
    TestRecord four = makeRecord(1, 10, 60, 2, 4, readings, 4);
    TestRecord fraction = makeRecord(1, 10, 60, 2, 4, readings, 4.7f);
    AnalysisResult a4, af;
    QVERIFY(fit(four, a4));
    QVERIFY(fit(fraction, af));
    QCOMPARE(af.DeltaS, a4.DeltaS);
    QCOMPARE(af.Intercept, a4.Intercept);
    QCOMPARE(fraction.FitPoints, 4.7f); // the value stays as typed

    // 1.5 is used as one point a window, which makes no line.
    TestRecord one = makeRecord(1, 10, 60, 2, 4, readings, 1.5f);
    AnalysisResult a1;
    QVERIFY(!fit(one, a1));
    QVERIFY(one.analysisImpossible());
}

void TestAnalysis::failures_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<float>("minutes");
    QTest::addColumn<float>("volume");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<std::vector<Reading>>("readings");
    const auto good = fiftyPerDecade();
    QTest::newRow("three used readings")
        << 1 << 10.0f << 60.0f << 4.0f << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {100, 2.0f}};
    QTest::newRow("four readings, one ignored")
        << 1 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {100, 2.0f, 1}, {1000, 1.5f}};
    QTest::newRow("no readings") << 1 << 10.0f << 60.0f << 4.0f << std::vector<Reading>{};
    QTest::newRow("flat") << 1 << 10.0f << 60.0f << 4.0f
                          << std::vector<Reading>{{1, 2.0f}, {10, 2.0f}, {100, 2.0f}, {1000, 2.0f}};
    // s' the same everywhere, against abscissae whose logarithms are no round numbers: the sums leave a
    // slope of rounding residue, which is no Δs'.
    QTest::newRow("flat, residue of the sums")
        << 0 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{0.5f, 2.345f}, {1, 2.345f}, {1.5f, 2.345f}, {2, 2.345f}, {3, 2.345f},
                                {4, 2.345f},    {5, 2.345f}, {6, 2.345f},    {8, 2.345f}, {10, 2.345f}};
    QTest::newRow("t'=0 under method 1")
        << 1 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{0, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}};
    QTest::newRow("t'=0 under method 0")
        << 0 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{0, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}};
    QTest::newRow("negative t' under method 1")
        << 1 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{-1, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}};
    QTest::newRow("one window of equal abscissae")
        << 1 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{5, 3.0f},  {5, 2.5f},   {5, 2.0f},   {5, 1.5f},
                                {50, 1.0f}, {500, 0.5f}, {5000, 0.1f}};
    QTest::newRow("equal abscissae in the last window only")
        << 1 << 10.0f << 60.0f << 4.0f
        << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {10, 2.0f}, {10, 1.5f}, {10, 1.0f}};
    QTest::newRow("no pumping time") << 1 << 0.0f << 60.0f << 4.0f << good;
    QTest::newRow("no interval length") << 1 << 10.0f << 60.0f << 2.0f << good;
    QTest::newRow("bottom above top") << 1 << 10.0f << 60.0f << 1.0f << good;
    QTest::newRow("negative volume") << 1 << 10.0f << -60.0f << 4.0f << good;
    QTest::newRow("no volume") << 1 << 10.0f << 0.0f << 4.0f << good;
}

void TestAnalysis::failures()
{
    QFETCH(int, method);
    QFETCH(float, minutes);
    QFETCH(float, volume);
    QFETCH(float, bottom);
    QFETCH(std::vector<Reading>, readings);
    TestRecord r = makeRecord(method, minutes, volume, 2, bottom, readings);
    AnalysisResult a;
    QVERIFY(!fit(r, a));
    QCOMPARE(r.FitPoints, AnalysisImpossible);
    QVERIFY(r.analysisImpossible());
}

void TestAnalysis::failedFitKeepsCompletedSteps()
{
    // With too few readings the rate steps still run: RateText is new, the k texts are not.
    TestRecord r = makeRecord(1, 10, 60, 2, 4, {{1, 3.0f}, {10, 2.5f}});
    r.KMantissaText = QStringLiteral("old");
    r.KExponentText = QStringLiteral("old");
    AnalysisResult a;
    QVERIFY(!fit(r, a));
    QCOMPARE(r.RateText, QStringLiteral("6.00"));
    QCOMPARE(r.KMantissaText, QStringLiteral("old"));
    QCOMPARE(r.KExponentText, QStringLiteral("old"));
    QCOMPARE(a.DeltaS, 0.0f);

    // A fit that stops at a logarithm leaves RateText as it was.
    TestRecord z = makeRecord(1, 10, 60, 2, 4, {{0, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}});
    z.RateText = QStringLiteral("old");
    QVERIFY(!fit(z, a));
    QCOMPARE(z.RateText, QStringLiteral("old"));
}

void TestAnalysis::deriveFromWindowCounts_data()
{
    QTest::addColumn<QList<int>>("rateFilled");
    QTest::addColumn<QList<int>>("levelFilled");
    QTest::addColumn<int>("rateRows");
    QTest::addColumn<int>("recRows");
    QList<int> all29;
    for (int i = 1; i <= 29; ++i)
        all29 << i;
    QTest::newRow("gap ends the rate count") << QList<int>{1, 2, 3, 5} << QList<int>{1, 2} << 3 << 2;
    QTest::newRow("all eight") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{} << 8 << 0;
    QTest::newRow("all 29 levels") << QList<int>{1} << all29 << 1 << 29;
    QTest::newRow("gap ends the recovery count") << QList<int>{} << QList<int>{1, 2, 4, 5} << 0 << 2;
    QTest::newRow("row 1 empty") << QList<int>{2, 3} << QList<int>{2} << 0 << 0;
}

void TestAnalysis::deriveFromWindowCounts()
{
    QFETCH(QList<int>, rateFilled);
    QFETCH(QList<int>, levelFilled);
    QFETCH(int, rateRows);
    QFETCH(int, recRows);
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.RateRowCount = 17; // from an earlier file
    r.RecRowCount = 80;
    WindowFill fill;
    for (int i : rateFilled)
        fill.rateVolumeFilled[size_t(i)] = true;
    for (int i : levelFilled)
        fill.recoveryLevelFilled[size_t(i)] = true;
    AnalysisResult a;
    DeriveFromWindow(r, a, fill);
    QCOMPARE(r.RateRowCount, rateRows);
    QCOMPARE(r.RecRowCount, recRows);
}

void TestAnalysis::derivedValues()
{
    // Rates 1-3 counted from the window; row 4 holds a volume beyond the count. A counted recovery
    // row whose time box is empty has t' = 0.
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.InitialLevel = 2.0f;
    r.StableLevel = 6.5f;
    const float times[] = {0, 2, 5, 10, 12};
    const float volumes[] = {0, 10, 15, 20, 99};
    for (int i = 1; i <= 4; ++i) {
        r.RateTime[size_t(i)] = times[i];
        r.RateVolume[size_t(i)] = volumes[i];
    }
    r.RecTime[1] = 1;
    r.RecLevel[1] = 5;
    r.RecTime[2] = 4;
    r.RecLevel[2] = 1.5f; // above the initial level: s' is a distance
    r.RecIgnore[2] = 1;   // ignored readings are derived too
    r.RecTime[3] = 0;
    r.RecLevel[3] = 3;
    WindowFill fill;
    fill.rateVolumeFilled[1] = fill.rateVolumeFilled[2] = fill.rateVolumeFilled[3] = true;
    fill.recoveryLevelFilled[1] = fill.recoveryLevelFilled[2] = fill.recoveryLevelFilled[3] = true;
    AnalysisResult a;
    r.Method = 1;
    DeriveFromWindow(r, a, fill);
    QCOMPARE(r.RateRowCount, 3);
    QCOMPARE(r.RecRowCount, 3);
    QCOMPARE(a.TotalVolume, 45.0f);
    QCOMPARE(a.Drawdown, 4.5f);
    QCOMPARE(a.RecElapsed[1], 11.0f);
    QCOMPARE(a.RecElapsed[2], 14.0f);
    QCOMPARE(a.RecAbscissa[1], 1.0f);
    QCOMPARE(a.RecAbscissa[2], 4.0f);
    QCOMPARE(a.RecResidual[1], 3.0f);
    QCOMPARE(a.RecResidual[2], 0.5f);
    QCOMPARE(a.RecAbscissa[3], 0.0f);

    r.Method = 0;
    DeriveFromRecord(r, a);
    QCOMPARE(a.MeanRate, 4.5f);
    QCOMPARE(a.RecAbscissa[1], 11.0f);
    QCOMPARE(a.RecAbscissa[2], 3.5f);
    QVERIFY(!std::isfinite(a.RecAbscissa[3])); // t' = 0: no finite t/t'
}

void TestAnalysis::divisionsByZeroDoNotCrash()
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 0);
    r.RecRowCount = 2; // t' = 0 and no pumping time: 0/0
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QVERIFY(!std::isfinite(a.MeanRate));
    QVERIFY(!std::isfinite(a.RecAbscissa[1]));
    QVERIFY(!FitRecovery(r, a));
    QCOMPARE(r.FitPoints, AnalysisImpossible);
    // Such a test still saves, marked as analysis impossible.
    QVERIFY(TestFileText(r).contains(QStringLiteral("\r\n1,2,0,999\r\n")));
}

using Windows = QList<QList<double>>; // first reading, last reading, ds', intercept, r2 (NaN: none)

void TestAnalysis::details_data()
{
    QTest::addColumn<float>("minutes");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<std::vector<Reading>>("readings");
    QTest::addColumn<Windows>("windows");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QList<double>>("slopes"); // |ds'| for 3, 4, ... fit points; 0 where that fit fails
    const double nan = std::nan("");
    const int none = int(FitFailure::None);
    // Method 1, t' = 10^0 .. 10^5: s' falls 50 cm a power of ten, so every window is the same line.
    const std::vector<Reading> line{{1, 3.0f},    {10, 2.5f},   {100, 2.0f},
                                    {1000, 1.5f}, {1e4f, 1.0f}, {1e5f, 0.5f}};
    QTest::newRow("perfect line: r2 1, the first window wins the tie")
        << 10.0f << 4.0f << line << Windows{{1, 4, -50, 300, 1}, {2, 5, -50, 300, 1}, {3, 6, -50, 300, 1}}
        << 0 << none << QList<double>{50, 50, 50, 50};
    // The last reading falls 100 cm instead of 50: the last window becomes the steepest. For x = 2..5
    // and y = 200, 150, 100, 0: Lxx = 5, Lxy = -325, Lyy = 21875, so ds' = -65, a = 112.5 + 65 x 3.5.
    std::vector<Reading> outlier = line;
    outlier[5].level = 0.0f;
    QTest::newRow("one outlier moves the chosen window")
        << 10.0f << 4.0f << outlier
        << Windows{{1, 4, -50, 300, 1}, {2, 5, -50, 300, 1}, {3, 6, -65, 340, 325.0 * 325 / (5 * 21875.0)}}
        << 2 << none << QList<double>{75, 65, 60, 1000 / 17.5};
    // The outlier marked to be ignored; a middle reading ignored too: windows span its neighbours.
    std::vector<Reading> skipped = outlier;
    skipped[5].ignore = 1;
    skipped[2] = {100, 9.9f, 1};
    skipped.push_back({1e6f, 0.0f});
    QTest::newRow("ignored readings are skipped")
        << 10.0f << 4.0f << skipped << Windows{{1, 5, -50, 300, 1}, {2, 7, -50, 300, 1}} << 0 << none
        << QList<double>{50, 50, 50};
    QTest::newRow("flat: no r2, none chosen")
        << 10.0f << 4.0f << std::vector<Reading>{{1, 2.0f}, {10, 2.0f}, {100, 2.0f}, {1000, 2.0f}}
        << Windows{{1, 4, 0, 200, nan}} << -1 << int(FitFailure::Flat) << QList<double>{0, 0};
    QTest::newRow("too few readings for four points")
        << 10.0f << 4.0f << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {100, 2.0f}} << Windows{} << -1
        << int(FitFailure::TooFewReadings) << QList<double>{50};
    QTest::newRow("t'=0") << 10.0f << 4.0f
                          << std::vector<Reading>{{0, 3.0f}, {10, 2.5f}, {100, 2.0f}, {1000, 1.5f}}
                          << Windows{} << -1 << int(FitFailure::AbscissaNotPositive) << QList<double>{0, 0};
    // x = 0, 1, 1, 1 and y = 300, 250, 200, 150: Lxx = 0.75, Lxy = -75, Lyy = 12500. The five points
    // together make one sound window: x = 0, 1, 1, 1, 1 against 300 .. 100 gives ds' = -100 / 0.8.
    QTest::newRow("equal abscissae after a sound window")
        << 10.0f << 4.0f << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {10, 2.0f}, {10, 1.5f}, {10, 1.0f}}
        << Windows{{1, 4, -100, 300, 75.0 * 75 / (0.75 * 12500)}} << 0 << int(FitFailure::EqualAbscissas)
        << QList<double>{0, 0, 125};
    QTest::newRow("no pumping time") << 0.0f << 4.0f << line
                                     << Windows{{1, 4, -50, 300, 1}, {2, 5, -50, 300, 1}, {3, 6, -50, 300, 1}}
                                     << 0 << int(FitFailure::NoPumpingTime) << QList<double>{0, 0, 0, 0};
    QTest::newRow("no interval length")
        << 10.0f << 2.0f << line << Windows{{1, 4, -50, 300, 1}, {2, 5, -50, 300, 1}, {3, 6, -50, 300, 1}}
        << 0 << int(FitFailure::NoConductivity) << QList<double>{0, 0, 0, 0};
}

void TestAnalysis::details()
{
    QFETCH(float, minutes);
    QFETCH(float, bottom);
    QFETCH(std::vector<Reading>, readings);
    QFETCH(Windows, windows);
    QFETCH(int, chosen);
    QFETCH(int, failure);
    QFETCH(QList<double>, slopes);
    TestRecord r = makeRecord(1, minutes, 60, 2, bottom, readings);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    const AnalysisDetails d = AnalyseInDetail(r, a);

    QCOMPARE(int(d.fit.windows.size()), int(windows.size()));
    for (size_t i = 0; i < d.fit.windows.size(); ++i) {
        const FitWindow &w = d.fit.windows[i];
        const QList<double> &e = windows[qsizetype(i)];
        QCOMPARE(w.firstReading, int(e[0]));
        QCOMPARE(w.lastReading, int(e[1]));
        QVERIFY2(std::fabs(w.deltaS - e[2]) < 1e-9, qPrintable(QString::number(w.deltaS)));
        QVERIFY2(std::fabs(w.intercept - e[3]) < 1e-9, qPrintable(QString::number(w.intercept)));
        if (std::isnan(e[4]))
            QVERIFY(std::isnan(w.r2));
        else
            QVERIFY2(std::fabs(w.r2 - e[4]) < 1e-12, qPrintable(QString::number(w.r2, 'g', 17)));
    }
    QCOMPARE(d.fit.chosen, chosen);
    QCOMPARE(int(d.fit.failure), failure);
    QCOMPARE(d.fitted, failure == int(FitFailure::None));
    QCOMPARE(FitFailureText(d.fit.failure).isEmpty(), d.fitted);

    // The k of every count by the same rule: 2.3 x 100 cm3/s / (12.56636 x 200 cm x |ds'|).
    QCOMPARE(int(d.byFitPoints.size()), int(slopes.size()));
    for (qsizetype i = 0; i < slopes.size(); ++i) {
        const FitPointsConductivity &c = d.byFitPoints[size_t(i)];
        QCOMPARE(c.fitPoints, FirstSensitivityFitPoints + int(i));
        if (slopes[i] == 0)
            QVERIFY(std::isnan(c.conductivity));
        else
            QCOMPARE(float(c.conductivity), float(230.0 / (12.56636 * 200 * slopes[i])));
    }

    // Nothing about the test's own fit changes with the details asked for.
    TestRecord plain = r;
    AnalysisResult plainResult = a;
    QCOMPARE(FitRecovery(plain, plainResult), d.fitted);
    QCOMPARE(plain.FitPoints, d.record.FitPoints);
    QCOMPARE(plain.KMantissaText, d.record.KMantissaText);
    QCOMPARE(plain.KExponentText, d.record.KExponentText);
    QCOMPARE(plainResult.DeltaS, d.result.DeltaS);
    QCOMPARE(plainResult.Intercept, d.result.Intercept);
    QCOMPARE(plainResult.Conductivity, d.result.Conductivity);
    QCOMPARE(r.FitPoints, 4.0f); // the record given is a copy
}

void TestAnalysis::sensitivityStopsAtTen()
{
    std::vector<Reading> many;
    for (int i = 0; i < 14; ++i)
        many.push_back({std::pow(10.0f, float(i) / 4), 5.0f - 0.125f * float(i)});
    many[3].ignore = 1;
    TestRecord r = makeRecord(1, 10, 60, 2, 4, many);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QCOMPARE(UsableReadingCount(r), 13);
    const std::vector<FitPointsConductivity> row = ConductivityByFitPoints(r, a);
    QCOMPARE(int(row.size()), 8);
    QCOMPARE(row.front().fitPoints, 3);
    QCOMPARE(row.back().fitPoints, 10);
}

void TestAnalysis::markedTestIsNotFitted()
{
    TestRecord r = makeRecord(1, 10, 60, 2, 4, fiftyPerDecade(), AnalysisImpossible);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    const AnalysisDetails d = AnalyseInDetail(r, a);
    QVERIFY(!d.fitted);
    QCOMPARE(d.fit.failure, FitFailure::MarkedImpossible);
    QVERIFY(d.fit.windows.empty());
    QVERIFY(d.byFitPoints.empty());
    QVERIFY(!FitFailureText(d.fit.failure).isEmpty());
}

// The texts a saved test carries are its own: k of this test's fit, nothing when it cannot be analysed,
// whatever an earlier analysis left in the record; and its fit points stay as the window holds them.
void TestAnalysis::savedResultTexts_data()
{
    QTest::addColumn<float>("fitPoints");
    QTest::addColumn<std::vector<Reading>>("readings");
    QTest::addColumn<QString>("texts"); // RateText, KMantissaText, KExponentText
    QTest::newRow("analysable") << 4.0f << fiftyPerDecade() << QStringLiteral("6.00 1.83 -3");
    QTest::newRow("marked") << AnalysisImpossible << fiftyPerDecade() << QStringLiteral("  ");
    QTest::newRow("fit fails") << 4.0f << std::vector<Reading>{{1, 3.0f}, {10, 2.5f}, {100, 2.0f}}
                               << QStringLiteral("  ");
    QTest::newRow("fit points 0") << 0.0f << fiftyPerDecade() << QStringLiteral("6.00 1.83 -3");
}

void TestAnalysis::savedResultTexts()
{
    QFETCH(float, fitPoints);
    QFETCH(std::vector<Reading>, readings);
    QFETCH(QString, texts);
    TestRecord r = makeRecord(1, 10, 60, 2, 4, readings, fitPoints);
    r.RateText = QStringLiteral("9.99");
    r.KMantissaText = QStringLiteral("8.26");
    r.KExponentText = QStringLiteral("11");
    AnalysisResult a;
    DeriveFromRecord(r, a);
    StoreResultTexts(r, a);
    QCOMPARE(QStringList({r.RateText, r.KMantissaText, r.KExponentText}).join(u' '), texts);
    QCOMPARE(r.FitPoints, fitPoints);
}

void TestAnalysis::notAnalysableReasons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<std::vector<Reading>>("readings");
    QTest::addColumn<float>("meanRate");
    QTest::addColumn<QString>("reason");
    const auto flat = std::vector<Reading>{{1, 2.0f}, {10, 2.0f}, {100, 2.0f}, {1000, 2.0f, 0}};
    const auto good = fiftyPerDecade();
    QTest::newRow("interval") << 0 << 2.0f << flat << 6.0f << QStringLiteral("試験区間が不正のため解析不能");
    QTest::newRow("no reading") << 0 << 4.0f << std::vector<Reading>{} << 6.0f
                                << QStringLiteral("回復水位の読みがないため解析不能");
    QTest::newRow("every reading ignored") << 1 << 4.0f << std::vector<Reading>{{1, 3.0f, 1}, {10, 2.5f, 1}}
                                           << 6.0f << QStringLiteral("回復水位の読みがないため解析不能");
    QTest::newRow("flat") << 1 << 4.0f << flat << 6.0f << QStringLiteral("回復水位が変化しないため解析不能");
    QTest::newRow("flat but for an ignored reading")
        << 0 << 4.0f << std::vector<Reading>{{1, 2.0f}, {10, 2.5f, 1}, {100, 2.0f}} << 6.0f
        << QStringLiteral("回復水位が変化しないため解析不能");
    QTest::newRow("one reading is no flat line") << 0 << 4.0f << std::vector<Reading>{{1, 2.0f}} << 6.0f
                                                 << QStringLiteral("揚水量が多量のため解析不能");
    QTest::newRow("pumping, small") << 0 << 4.0f << good << 1.9f
                                    << QStringLiteral("揚水量が極少のため解析不能");
    QTest::newRow("injection, large")
        << 1 << 4.0f << good << 2.0f << QStringLiteral("注入量が多量のため解析不能");
}

void TestAnalysis::notAnalysableReasons()
{
    QFETCH(int, kind);
    QFETCH(float, bottom);
    QFETCH(std::vector<Reading>, readings);
    QFETCH(float, meanRate);
    QFETCH(QString, reason);
    TestRecord r = makeRecord(1, 10, 60, 2, bottom, readings);
    r.TestKind = int16_t(kind);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QCOMPARE(NotAnalysableReason(r, a, meanRate), reason);
}

QTEST_APPLESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
