// SPDX-License-Identifier: GPL-3.0-or-later
// How certain k is: Student's t quantile, the standard error of the chosen window's slope and the
// 95 % intervals of Δs' and k, against tabulated values, hand-worked tables and a second
// implementation written here.
#include "core/analysis.h"
#include "core/certainty.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Method 1 (abscissa t'): reading i at t' = 10^(i-1) min, so log10 t' is i - 1, with the level as s'
// (initial level 0). 60 l over 10 min (Q = 100 cm3/s), the interval 10.00 to 12.00 m (L = 200 cm).
TestRecord recordOf(const std::vector<float> &levels, float fitPoints)
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, 1);
    r.DepthTop = 10;
    r.DepthBottom = 12;
    r.RateRowCount = 1;
    r.RateTime[1] = 10;
    r.RateVolume[1] = 60;
    r.FitPoints = fitPoints;
    r.RecRowCount = static_cast<int>(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        r.RecTime[i + 1] = std::pow(10.0f, static_cast<float>(i));
        r.RecLevel[i + 1] = levels[i];
    }
    return r;
}

// k of the worked records for a slope of that magnitude, cm/sec.
double handK(double deltaS)
{
    return 2.3 * 100 / (4 * 3.14159 * 200 * std::fabs(deltaS));
}

bool closeTo(double actual, double expected, double relative)
{
    if (std::isnan(expected)) return std::isnan(actual);
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// ---- The second implementation: whole degrees of freedom only, in long double. ----

// P(|T| <= t) by the finite series in theta = atan(t / sqrt(df)) (Abramowitz and Stegun 26.7.3, 26.7.4).
long double twoSided(long double t, int df)
{
    const long double theta = std::atan(t / std::sqrt(static_cast<long double>(df)));
    const long double c = std::cos(theta), s = std::sin(theta);
    const long double pi = 3.141592653589793238462643383279502884L;
    long double sum = 0, term = 1;
    if (df % 2 == 1) {
        if (df > 1) {
            term = c;
            sum = c;
            for (int k = 3; k <= df - 2; k += 2) {
                term *= c * c * (k - 1) / k;
                sum += term;
            }
        }
        return 2 / pi * (theta + s * sum);
    }
    sum = 1;
    for (int k = 2; k <= df - 2; k += 2) {
        term *= c * c * (k - 1) / k;
        sum += term;
    }
    return s * sum;
}

long double quantileBySeries(long double p, int df)
{
    // P(T <= t) = (1 + P(|T| <= t)) / 2, halved to the last bit.
    long double lo = 0, hi = 1e6L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        ((1 + twoSided(mid, df)) / 2 < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

struct Reference
{
    bool known = false;
    long double slope = 0, se = 0, low = 0, high = 0, kLow = 0, kHigh = 0;
    long double margin = 0; // (|slope| - t SE) / |slope|: how far the interval stays from 0
};

// The steepest window of the record's used readings by the textbook sums, and its interval.
Reference reference(const TestRecord &r)
{
    std::vector<long double> x, y;
    const long double pumpEnd = r.RateTime[static_cast<size_t>(r.RateRowCount)];
    for (int i = 1; i <= r.RecRowCount; ++i) {
        const auto s = static_cast<size_t>(i);
        if (r.RecIgnore[s] != 0) continue;
        const long double t = r.RecTime[s];
        x.push_back(std::log10(r.Method == 0 ? (pumpEnd + t) / t : t));
        y.push_back(100 * std::fabs(static_cast<long double>(r.RecLevel[s]) - r.InitialLevel));
    }
    const int n = static_cast<int>(std::floor(r.FitPoints));
    Reference best;
    for (int j = 0; j + n <= static_cast<int>(x.size()); ++j) {
        long double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
        for (int k = j; k < j + n; ++k) {
            sx += x[k];
            sy += y[k];
            sxx += x[k] * x[k];
            sxy += x[k] * y[k];
            syy += y[k] * y[k];
        }
        const long double lxx = sxx - sx * sx / n, lxy = sxy - sx * sy / n, lyy = syy - sy * sy / n;
        const long double b = lxy / lxx;
        if (std::fabs(b) > std::fabs(best.slope)) {
            best.slope = b;
            best.se = std::sqrt(std::max(0.0L, lyy - b * lxy) / (n - 2) / lxx);
        }
    }
    if (n < 3 || best.slope == 0) return best;
    best.known = true;
    const long double half = quantileBySeries(0.975L, n - 2) * best.se;
    best.low = best.slope - half;
    best.high = best.slope + half;
    const long double q = static_cast<long double>(r.RateVolume[1]) * 1000 / (pumpEnd * 60);
    const long double length = (static_cast<long double>(r.DepthBottom) - r.DepthTop) * 100;
    const auto k = [&](long double slope) { return 2.3L * q / (4 * 3.14159L * length * std::fabs(slope)); };
    best.kLow = k(std::fabs(best.slope) + half);
    best.kHigh = std::fabs(best.slope) > half ? k(std::fabs(best.slope) - half) : NaN;
    best.margin = (std::fabs(best.slope) - half) / std::fabs(best.slope);
    return best;
}

// A small generator of its own, so that the records are the same on every machine.
class Noise
{
public:
    explicit Noise(unsigned seed) : m_state(seed) {}
    double next() // in [0, 1)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

private:
    unsigned long long m_state;
};

} // namespace

class TestCertainty : public QObject
{
    Q_OBJECT
private slots:
    void tabulatedQuantiles_data();
    void tabulatedQuantiles();
    void closedForms_data();
    void closedForms();
    void quantileInvertsTheDistribution();
    void quantileOutsideItsRange();
    void handWorkedTables_data();
    void handWorkedTables();
    void twoReadingsGiveNoInterval();
    void noIntervalWithoutAFit();
    void secondImplementation();
    void wideIntervals_data();
    void wideIntervals();
};

void TestCertainty::tabulatedQuantiles_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("t");
    // The tables of Student's t (to three decimals: 12.706, 4.303, 3.182, ...), here to 17 digits.
    const struct
    {
        double p;
        int df;
        double t;
    } rows[] = {
        {0.975, 1, 12.706204736174705},   {0.975, 2, 4.3026527297494639},    {0.975, 3, 3.1824463052837096},
        {0.975, 4, 2.7764451051977944},   {0.975, 5, 2.5705818356363155},    {0.975, 6, 2.44691185114497},
        {0.975, 7, 2.3646242515927853},   {0.975, 8, 2.3060041352041667},    {0.975, 9, 2.2621571627982055},
        {0.975, 10, 2.2281388519862747},  {0.975, 15, 2.1314495455597757},   {0.975, 20, 2.0859634472658648},
        {0.975, 30, 2.0422724563012383},  {0.975, 60, 2.0002978220142605},   {0.975, 98, 1.9844674545084818},
        {0.975, 120, 1.9799304050824408}, {0.975, 1000, 1.9623390808264085}, {0.95, 1, 6.3137515146750431},
        {0.95, 4, 2.1318467863266503},    {0.95, 10, 1.8124611228116764},    {0.95, 30, 1.6972608865939578},
        {0.995, 1, 63.656741162871581},   {0.995, 2, 9.9248432009182931},    {0.995, 5, 4.0321429835552281},
        {0.995, 7, 3.4994832973504939},
    };
    for (const auto &r : rows)
        QTest::addRow("p %.3f df %d", r.p, r.df) << r.p << r.df << r.t;
}

void TestCertainty::tabulatedQuantiles()
{
    QFETCH(double, p);
    QFETCH(int, df);
    QFETCH(double, t);
    const double got = StudentTQuantile(p, df);
    QVERIFY2(closeTo(got, t, 1e-12), qPrintable(QString::number(got, 'g', 17)));
    // The lower tail mirrors the upper one.
    QVERIFY(closeTo(StudentTQuantile(1 - p, df), -t, 1e-12));
}

void TestCertainty::closedForms_data()
{
    QTest::addColumn<double>("p");
    for (double p : {0.5001, 0.6, 0.9, 0.975, 0.999, 0.99999, 0.025, 0.3})
        QTest::addRow("p %g", p) << p;
}

void TestCertainty::closedForms()
{
    // One degree of freedom is the Cauchy distribution, two have t = (2p - 1) / sqrt(2 p (1 - p)).
    QFETCH(double, p);
    const double pi = 3.14159265358979323846;
    QVERIFY(closeTo(StudentTQuantile(p, 1), std::tan(pi * (p - 0.5)), 1e-11));
    QVERIFY(closeTo(StudentTQuantile(p, 2), (2 * p - 1) / std::sqrt(2 * p * (1 - p)), 1e-11));
}

void TestCertainty::quantileInvertsTheDistribution()
{
    for (int df : {1, 2, 3, 5, 8, 13, 40, 97})
        for (double p : {0.51, 0.75, 0.9, 0.975, 0.995, 0.9999}) {
            const double t = StudentTQuantile(p, df);
            QVERIFY2(std::fabs(StudentTDistribution(t, df) - p) < 1e-13,
                     qPrintable(QStringLiteral("df %1 p %2").arg(df).arg(p)));
            QVERIFY(std::fabs(StudentTDistribution(-t, df) - (1 - p)) < 1e-13);
        }
    QCOMPARE(StudentTQuantile(0.5, 3), 0.0);
}

void TestCertainty::quantileOutsideItsRange()
{
    for (double p : {0.0, 1.0, -0.5, 1.5, NaN})
        QVERIFY(std::isnan(StudentTQuantile(p, 4)));
    QVERIFY(std::isnan(StudentTQuantile(0.975, 0)));
    QVERIFY(std::isnan(StudentTDistribution(1, -1)));
}

void TestCertainty::handWorkedTables_data()
{
    QTest::addColumn<std::vector<float>>("levels");
    QTest::addColumn<float>("fitPoints");
    QTest::addColumn<double>("deltaS"); // the chosen window's slope, cm per power of ten
    QTest::addColumn<double>("se");     // its standard error, worked by hand
    QTest::addColumn<double>("low");    // the interval of Δs', b -/+ t(0.975, n - 2) SE
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("wide");

    // s' = 300, 250, 200, 150 cm at log t' = 0..3: residuals 0, SE 0.
    QTest::newRow("perfect line") << std::vector<float>{3.0f, 2.5f, 2.0f, 1.5f} << 4.0f << -50.0 << 0.0
                                  << -50.0 << -50.0 << false;
    // 300, 250, 225, 150: b = -47.5, residuals -2.5, -5, 17.5, -10, SSE 437.5, SE^2 = 437.5 / 2 / 5.
    QTest::newRow("one outlier, n = 4")
        << std::vector<float>{3.0f, 2.5f, 2.25f, 1.5f} << 4.0f << -47.5 << std::sqrt(43.75)
        << -75.959372751975709 << -19.040627248024291 << true;
    // 300, 250, 175: b = -62.5, residuals -4.17, 8.33, -4.17, SE^2 = 625 / 12; t(0.975, 1) = 12.706 takes
    // the interval past 0.
    QTest::newRow("n = 3") << std::vector<float>{3.0f, 2.5f, 1.75f} << 3.0f << -62.5 << std::sqrt(625.0 / 12)
                           << -154.19913406011204 << 29.199134060112044 << true;
    // Ten readings scattered about a line: b = -1630/33, SE^2 = 1600/1089.
    QTest::newRow("n = 10") << std::vector<float>{5.0f,  4.5f, 3.75f, 3.5f, 3.0f,
                                                  2.25f, 2.0f, 1.5f,  1.0f, 0.5f}
                            << 10.0f << -1630.0 / 33 << 40.0 / 33 << -52.189095921459596
                            << -46.598782866419192 << false;
    // An outlier in the fourth reading makes the first window (300, 250, 200, 125) the steepest: its
    // slope -57.5 and SE^2 = 75/4 are the interval's, not those of the other windows. k reaches
    // 57.5 / 38.87 = 1.48 times higher at most: not yet wide.
    QTest::newRow("outlier makes the steepest window")
        << std::vector<float>{3.0f, 2.5f, 2.0f, 1.25f, 1.0f, 0.5f} << 4.0f << -57.5 << std::sqrt(18.75)
        << -57.5 - 4.3026527297494639 * std::sqrt(18.75) << -57.5 + 4.3026527297494639 * std::sqrt(18.75)
        << false;
}

void TestCertainty::handWorkedTables()
{
    QFETCH(std::vector<float>, levels);
    QFETCH(float, fitPoints);
    QFETCH(double, deltaS);
    QFETCH(double, se);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, wide);

    TestRecord r = recordOf(levels, fitPoints);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QVERIFY(FitRecovery(r, a));
    QCOMPARE(a.DeltaS, static_cast<float>(deltaS));
    QCOMPARE(a.DeltaSPoints, static_cast<int>(fitPoints));
    const ConductivityInterval c = ConductivityBounds(r, a);
    QVERIFY(c.known);
    QCOMPARE(c.degreesOfFreedom, static_cast<int>(fitPoints) - 2);
    if (se == 0) {
        QCOMPARE(c.deltaSStdError, 0.0);
        QCOMPARE(c.deltaSLow, c.deltaSHigh);
        QCOMPARE(c.kLow, static_cast<double>(a.Conductivity));
        QCOMPARE(c.kHigh, static_cast<double>(a.Conductivity));
    } else {
        QVERIFY2(closeTo(c.deltaSStdError, se, 1e-6), qPrintable(QString::number(c.deltaSStdError, 'g', 17)));
    }
    QVERIFY2(closeTo(c.deltaSLow, low, 1e-6), qPrintable(QString::number(c.deltaSLow, 'g', 17)));
    QVERIFY2(closeTo(c.deltaSHigh, high, 1e-6), qPrintable(QString::number(c.deltaSHigh, 'g', 17)));
    // The larger |Δs'| gives the lower k; an interval reaching 0 leaves no upper bound. k itself is
    // the fit's own.
    QVERIFY(closeTo(a.Conductivity, handK(deltaS), 1e-6));
    QVERIFY(closeTo(c.kLow, handK(low), 1e-6));
    QVERIFY(closeTo(c.kHigh, high < 0 ? handK(high) : NaN, 1e-6));
    QCOMPARE(c.hasUpperBound(), high < 0);
    QCOMPARE(IsWideInterval(c, a.Conductivity), wide);
    QCOMPARE(WideIntervalText(c, a.Conductivity).isEmpty(), !wide);
}

void TestCertainty::twoReadingsGiveNoInterval()
{
    // Two readings lie on their line whatever they are: nothing to judge the slope by.
    TestRecord r = recordOf({3.0f, 2.5f, 2.25f}, 2);
    AnalysisResult a;
    DeriveFromRecord(r, a);
    QVERIFY(FitRecovery(r, a));
    QCOMPARE(a.DeltaSPoints, 2);
    QVERIFY(std::isnan(a.DeltaSStdError));
    const ConductivityInterval c = ConductivityBounds(r, a);
    QVERIFY(!c.known);
    QVERIFY(std::isnan(c.kLow) && std::isnan(c.kHigh));
    QVERIFY(!IsWideInterval(c, a.Conductivity));
}

void TestCertainty::noIntervalWithoutAFit()
{
    // A failed fit (too few readings) and a test marked as not analysable have none, whatever the
    // analysis still holds from an earlier test.
    TestRecord good = recordOf({3.0f, 2.5f, 2.25f, 1.5f}, 4);
    AnalysisResult a;
    DeriveFromRecord(good, a);
    QVERIFY(FitRecovery(good, a));
    TestRecord marked = good;
    marked.FitPoints = AnalysisImpossible;
    QVERIFY(!ConductivityBounds(marked, a).known);
    TestRecord few = recordOf({3.0f, 2.5f}, 4);
    DeriveFromRecord(few, a);
    QVERIFY(!FitRecovery(few, a));
    QVERIFY(!ConductivityBounds(few, a).known);
}

void TestCertainty::secondImplementation()
{
    // Records of both methods with scatter of every size, ignored readings and moving windows: the
    // program's interval against the one worked out above in long double with its own t.
    Noise noise(25);
    int known = 0, unbounded = 0;
    for (int run = 0; run < 300; ++run) {
        TestRecord r;
        ResetTestRecordAtStartUp(r, static_cast<int16_t>(run % 2));
        r.DepthTop = 5;
        r.DepthBottom = static_cast<float>(5.5 + 3 * noise.next());
        r.RateRowCount = 1;
        r.RateTime[1] = 30;
        r.RateVolume[1] = static_cast<float>(5 + 50 * noise.next());
        r.InitialLevel = 2;
        r.RecRowCount = 5 + static_cast<int>(noise.next() * 16);
        r.FitPoints = static_cast<float>(3 + static_cast<int>(noise.next() * 5));
        const double scatter = std::pow(10.0, -4 + 4 * noise.next()); // 0.1 mm to 1 m
        const double times[] = {0.5, 1,  1.5, 2,  3,  4,  5,   7,   10,  15,
                                20,  30, 40,  50, 60, 90, 120, 150, 180, 240};
        for (int i = 1; i <= r.RecRowCount; ++i) {
            const auto s = static_cast<size_t>(i);
            r.RecTime[s] = static_cast<float>(times[i - 1]);
            const double recovered = 3 * std::log10(1 + times[i - 1]) / std::log10(241.0);
            r.RecLevel[s] = static_cast<float>(2 + 4 - recovered + scatter * (noise.next() - 0.5));
            r.RecIgnore[s] = noise.next() < 0.1 ? 1 : 0;
        }
        AnalysisResult a;
        DeriveFromRecord(r, a);
        const TestRecord before = r;
        if (!FitRecovery(r, a)) continue;
        const Reference ref = reference(before);
        const ConductivityInterval c = ConductivityBounds(r, a);
        const QByteArray where = "run " + QByteArray::number(run);
        QCOMPARE(c.known, ref.known);
        if (!c.known) continue;
        ++known;
        if (!c.hasUpperBound()) ++unbounded;
        QVERIFY2(closeTo(a.DeltaS, static_cast<double>(ref.slope), 1e-5), where);
        // The standard error of a nearly perfect line is small beside the slope: compared against the
        // slope's size, as the single-precision readings allow.
        QVERIFY2(std::fabs(c.deltaSStdError - static_cast<double>(ref.se)) <=
                     1e-5 * static_cast<double>(ref.se) + 1e-6 * std::fabs(a.DeltaS),
                 where);
        QVERIFY2(closeTo(c.t, static_cast<double>(quantileBySeries(0.975L, c.degreesOfFreedom)), 1e-12),
                 where);
        QVERIFY2(closeTo(c.kLow, static_cast<double>(ref.kLow), 1e-5), where);
        // Where the interval nearly reaches 0, single precision decides whether it does.
        if (ref.margin > 1e-3)
            QVERIFY2(closeTo(c.kHigh, static_cast<double>(ref.kHigh), 1e-4), where);
        else if (ref.margin < -1e-3)
            QVERIFY2(!c.hasUpperBound(), where);
    }
    // The records cover both kinds of interval.
    QVERIFY(known > 100);
    QVERIFY(unbounded > 5);
}

void TestCertainty::wideIntervals_data()
{
    QTest::addColumn<double>("kLow");
    QTest::addColumn<double>("kHigh");
    QTest::addColumn<bool>("wide");
    // k = 1e-4: wide when the interval reaches below k / 1.5 or above 1.5 k, or has no upper bound.
    QTest::newRow("narrow") << 0.9e-4 << 1.2e-4 << false;
    QTest::newRow("just within 1.5") << 0.67e-4 << 1.49e-4 << false;
    QTest::newRow("above 1.5") << 0.9e-4 << 1.51e-4 << true;
    QTest::newRow("below 1 / 1.5") << 0.66e-4 << 1.2e-4 << true;
    QTest::newRow("no upper bound") << 0.5e-4 << NaN << true;
}

void TestCertainty::wideIntervals()
{
    QFETCH(double, kLow);
    QFETCH(double, kHigh);
    QFETCH(bool, wide);
    ConductivityInterval c;
    c.known = true;
    c.kLow = kLow;
    c.kHigh = kHigh;
    QCOMPARE(IsWideInterval(c, 1e-4), wide);
    const QString text = WideIntervalText(c, 1e-4);
    QCOMPARE(text.isEmpty(), !wide);
    if (wide) QVERIFY(text.contains(QStringLiteral("ノイズの影響が大きい可能性があります")));
    if (std::isnan(kHigh)) QVERIFY(text.contains(QStringLiteral("上限が決まりません")));
}

QTEST_APPLESS_MAIN(TestCertainty)
#include "tst_certainty.moc"
