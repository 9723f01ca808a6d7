// SPDX-License-Identifier: GPL-3.0-or-later
// The data sheet: key texts at their places on a recording surface, the failures that stop the drawing,
// the graph's scale, decades, marker and the widening that keeps ds' inside.
#include "core/numbers.h"
#include "sheet/datasheet.h"
#include "sheet/drawingsurface.h"
#include "sheet/graphplace.h"
#include "sheet/graphscale.h"
#include "tests/sheet/sheetfixtures.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

const DrawnItem *findText(const QList<DrawnItem> &items, const QString &text)
{
    for (const DrawnItem &item : items)
        if (item.kind == DrawnItem::Text && item.text == text) return &item;
    return nullptr;
}

double centreX(const DrawnItem &i)
{
    return (i.x + i.x2) / 2;
}
double centreY(const DrawnItem &i)
{
    return (i.y + i.y2) / 2;
}

// A record whose residual drawdown lies exactly on s' = (intercept + deltaS log10 t') / 100 (method 1).
TestRecord straightLineTest(double interceptCm, double deltaSCm, std::initializer_list<float> times)
{
    TestRecord t = SamplePumpingTest();
    t.Method = 1;
    t.RecRowCount = 0;
    for (const float tp : times) {
        const int i = ++t.RecRowCount;
        t.RecTime[static_cast<size_t>(i)] = tp;
        t.RecLevel[static_cast<size_t>(i)] =
            static_cast<float>(t.InitialLevel + (interceptCm + deltaSCm * std::log10(tp)) / 100);
    }
    return t;
}

GraphScale scaleOf(std::initializer_list<float> abscissae, float drawdown, float deltaS, float intercept,
                   bool analysable = true, int keep = 1)
{
    TestRecord t;
    t.FitPoints = analysable ? 4 : AnalysisImpossible;
    AnalysisResult a;
    for (const float x : abscissae)
        a.RecAbscissa[static_cast<size_t>(++t.RecRowCount)] = x;
    a.Drawdown = drawdown;
    a.DeltaS = deltaS;
    a.Intercept = intercept;
    return ComputeGraphScale(t, a, keep);
}

// Readings of a pumping test by the recovery formula whose s' lies on the line
// s' = (interceptCm + deltaSCm log10 t/t') / 100, at the abscissae given (pumping ends at 10 min).
TestRecord recoveryLineTest(double interceptCm, double deltaSCm, std::initializer_list<double> abscissae)
{
    TestRecord t = SamplePumpingTest();
    t.RecRowCount = 0;
    const double pumpEnd = t.RateTime[static_cast<size_t>(t.RateRowCount)];
    for (const double x : abscissae) {
        const auto i = static_cast<size_t>(++t.RecRowCount);
        t.RecTime[i] = static_cast<float>(pumpEnd / (x - 1));
        t.RecLevel[i] = static_cast<float>(t.InitialLevel + (interceptCm + deltaSCm * std::log10(x)) / 100);
    }
    return t;
}

QString describe(const DrawnItem &i)
{
    return QStringLiteral("%1 \"%2\" (%3, %4)-(%5, %6)")
        .arg(i.kind)
        .arg(i.text)
        .arg(i.x, 0, 'f', 2)
        .arg(i.y, 0, 'f', 2)
        .arg(i.x2, 0, 'f', 2)
        .arg(i.y2, 0, 'f', 2);
}

// What a sheet drew where it must not: a text or line outside the frame (-20, -247)-(153, 15) (the
// owner line stands under it), two texts of one line over each other, a piece of the ds' marker (drawn
// with the pen of width markerPen) or its label outside the graph (0, -100)-(150, 0).
QStringList strays(const SheetRun &run, int markerPen)
{
    constexpr double e = 1e-6;
    QStringList out;
    QList<const DrawnItem *> texts;
    for (const DrawnItem &i : run.items()) {
        if (i.kind == DrawnItem::Circle) continue; // data points fall where they fall
        if (i.kind == DrawnItem::Text && i.text == run.ownerLine) continue;
        const double left = std::min(i.x, i.x2), right = std::max(i.x, i.x2);
        const double top = std::min(i.y, i.y2), bottom = std::max(i.y, i.y2);
        if (left < -20 - e || right > 153 + e || top < -247 - e || bottom > 15 + e)
            out << QStringLiteral("off the frame: ") + describe(i);
        const bool marker = (i.kind == DrawnItem::Line && i.drawWidth == markerPen) ||
                            (i.kind == DrawnItem::Text && i.text.startsWith(QStringLiteral("Δs'=")));
        if (marker && (left < -e || right > 150 + e || top < -100 - e || bottom > e))
            out << QStringLiteral("marker off the graph: ") + describe(i);
        if (i.kind == DrawnItem::Text) texts << &i;
    }
    for (qsizetype a = 0; a < texts.size(); ++a) {
        for (qsizetype b = a + 1; b < texts.size(); ++b) {
            const DrawnItem &p = *texts[a], &q = *texts[b];
            const bool sameLine = qAbs(centreY(p) - centreY(q)) < 1;
            if (sameLine && p.x < q.x2 - 0.01 && q.x < p.x2 - 0.01)
                out << QStringLiteral("over each other: ") + describe(p) + QStringLiteral(" / ") +
                           describe(q);
        }
    }
    return out;
}

// A varied sheet as engineers meet them, from one number: the method, the kind, a drawdown from 0.1 to
// 40 m, 5 to 30 readings at the standard or at scattered times, and a recovery that follows the
// recovery line, dies away, levels off, runs on below the drawdown or keeps falling, with noise and
// now and then an ignored reading.
TestRecord variedTest(quint32 seed, int *keep)
{
    QRandomGenerator rng(seed);
    auto uniform = [&](double a, double b) { return a + (b - a) * rng.generateDouble(); };
    TestRecord t = SamplePumpingTest();
    t.Method = static_cast<int16_t>(rng.bounded(2));
    t.TestKind = static_cast<int16_t>(rng.bounded(4) == 0 ? 1 : 0);
    t.FitPoints = static_cast<float>(3 + rng.bounded(4));
    *keep = static_cast<int>(rng.bounded(2));
    t.RateRowCount = 1 + static_cast<int>(rng.bounded(8));
    for (size_t i = 1; i <= static_cast<size_t>(t.RateRowCount); ++i) {
        t.RateTime[i] = t.RateTime[i - 1] + static_cast<float>(1 + rng.bounded(10));
        t.RateVolume[i] = static_cast<float>(uniform(1, 40));
    }
    const double pumpEnd = t.RateTime[static_cast<size_t>(t.RateRowCount)];
    const double drawdown = std::pow(10.0, uniform(-1, std::log10(40.0)));
    t.InitialLevel = static_cast<float>(uniform(0.5, 15));
    t.StableLevel = static_cast<float>(t.InitialLevel + (t.isInjection() ? -drawdown : drawdown));
    t.RecRowCount = 5 + static_cast<int>(rng.bounded(26));
    const bool preset = rng.bounded(2) == 0;
    const int shape = static_cast<int>(rng.bounded(6));
    const double tau = std::pow(10.0, uniform(-0.5, 2));
    const int turn = 2 + static_cast<int>(rng.bounded(static_cast<quint32>(t.RecRowCount - 1)));
    const double growth = uniform(0.2, 4);
    const double noise = rng.bounded(3) == 0 ? uniform(0.01, 0.2) : 0.0;
    double time = 0;
    for (size_t i = 1; i <= static_cast<size_t>(t.RecRowCount); ++i) {
        time = preset && i <= 25 ? PresetRecoveryTimes[i] : time + std::pow(10.0, uniform(-1, 1.3));
        const double line = std::log10((pumpEnd + time) / time) / std::log10((pumpEnd + 0.5) / 0.5);
        double f = 1;
        switch (shape) {
        case 0:
            f = line;
            break; // the recovery line
        case 1:
            f = std::exp(-time / tau);
            break; // dying away
        case 2:
            f = std::max(line, 0.3);
            break; // levelling off
        case 3:
            f = static_cast<int>(i) < turn ? line : line + growth * (static_cast<int>(i) - turn) / 10.0;
            break; // below the drawdown late
        case 4:
            f = 1 + growth * static_cast<double>(i) / t.RecRowCount;
            break; // falling on
        default:
            f = line * (1 + uniform(-0.5, 0.5));
            break; // scattered
        }
        f *= 1 + uniform(-noise, noise);
        const double s = drawdown * std::max(f, 0.0);
        t.RecTime[i] = static_cast<float>(time);
        t.RecLevel[i] = static_cast<float>(t.InitialLevel + (t.isInjection() ? -s : s));
        t.RecIgnore[i] = rng.bounded(12) == 0 ? 1 : 0;
    }
    return t;
}

// How a drawn text box and an outline circle of the graph meet, or a text box and a line.
bool boxMeetsCircle(const DrawnItem &box, const DrawnItem &circle)
{
    const double cx = std::clamp(circle.x, box.x, box.x2), cy = std::clamp(circle.y, box.y, box.y2);
    return std::hypot(circle.x - cx, circle.y - cy) < circle.x2;
}
bool boxMeetsLine(const DrawnItem &box, const DrawnItem &line)
{
    return ClipToBox(QLineF(line.x, line.y, line.x2, line.y2),
                     QRectF(QPointF(box.x, box.y), QPointF(box.x2, box.y2)))
        .has_value();
}

// What a sheet's graph shows wrongly: a point outside the graph, the fit line or the marker (drawn with
// the pen of width markerPen) outside it, a line off the paper (-40, -260)-(170, 37), the Δs' label on
// a point, on the fit line or on the marker.
struct GraphFaults
{
    bool pointOutside = false, lineOutside = false, offPaper = false;
    bool labelOnPoint = false, labelOnLine = false, labelOnMarker = false;
    QStringList why;
};
GraphFaults graphFaults(const SheetRun &run, int markerPen)
{
    constexpr double e = 1e-6;
    GraphFaults f;
    const DrawnItem *label = nullptr;
    for (const DrawnItem &i : run.items())
        if (i.kind == DrawnItem::Text && i.text.startsWith(QStringLiteral("Δs'="))) label = &i;
    for (const DrawnItem &i : run.items()) {
        const double left = std::min(i.x, i.x2), right = std::max(i.x, i.x2);
        const double top = std::min(i.y, i.y2), bottom = std::max(i.y, i.y2);
        const bool fit = i.kind == DrawnItem::Line && i.drawStyle == DrawingSurface::DashDot;
        const bool marker = i.kind == DrawnItem::Line && i.drawWidth == markerPen;
        if (i.kind == DrawnItem::Circle) {
            if (i.x < -e || i.x > 150 + e || i.y < -100 - e || i.y > e) {
                f.pointOutside = true;
                f.why << QStringLiteral("point outside: ") + describe(i);
            }
            if (label && boxMeetsCircle(*label, i)) {
                f.labelOnPoint = true;
                f.why << QStringLiteral("label on a point: ") + describe(i);
            }
            continue;
        }
        if (i.kind == DrawnItem::Text) continue;
        if (left < -40 - e || right > 170 + e || top < -260 - e || bottom > 37 + e) {
            f.offPaper = true;
            f.why << QStringLiteral("off the paper: ") + describe(i);
        }
        if ((fit || marker) && (left < -e || right > 150 + e || top < -100 - e || bottom > e)) {
            f.lineOutside = true;
            f.why << QStringLiteral("line outside the graph: ") + describe(i);
        }
        if (label && fit && boxMeetsLine(*label, i)) {
            f.labelOnLine = true;
            f.why << QStringLiteral("label on the line: ") + describe(i);
        }
        if (label && marker && boxMeetsLine(*label, i)) {
            f.labelOnMarker = true;
            f.why << QStringLiteral("label on the marker: ") + describe(i);
        }
    }
    return f;
}

int textCount(const QList<DrawnItem> &items, const std::function<bool(const DrawnItem &)> &which)
{
    int n = 0;
    for (const DrawnItem &i : items)
        n += i.kind == DrawnItem::Text && which(i);
    return n;
}
} // namespace

Q_DECLARE_METATYPE(TestRecord)

class TestDataSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void keyTextsStandAtTheirPlaces()
    {
        SheetRun run(SamplePumpingTest());
        QVERIFY(run.outcome.ok);
        const QList<DrawnItem> &items = run.items();

        const DrawnItem *title = findText(items, QStringLiteral("簡 易 揚 水 試 験 結 果"));
        QVERIFY(title);
        QVERIFY(qAbs(centreX(*title) - 66.5) < 0.01);
        QVERIFY(qAbs(centreY(*title) + 242) < 0.01);
        QCOMPARE(title->fontSize, 20.0);

        const DrawnItem *label = findText(items, QStringLiteral("試 験 区 間"));
        QVERIFY(label && qAbs(centreX(*label) + 8.5) < 0.01 && qAbs(centreY(*label) + 224.5) < 0.01);

        const DrawnItem *survey = findText(items, SamplePumpingTest().SurveyName);
        QVERIFY(survey && qAbs(survey->x - 6) < 0.01);
        QCOMPARE(survey->fontName, QStringLiteral("ＭＳ ゴシック"));

        // The top depth ends at 23 on the top line of "GL- "; the pieces follow on that line.
        const DrawnItem *gl = findText(items, QStringLiteral("GL- "));
        const DrawnItem *top = findText(items, QStringLiteral("10.00"));
        const DrawnItem *length = findText(items, QStringLiteral("ｍ (L=100.0cm)"));
        QVERIFY(gl && top && length);
        QVERIFY(qAbs(top->x2 - 23) < 0.01);
        QCOMPARE(top->y, gl->y);
        QCOMPARE(length->y, gl->y);

        // The total closes the rate table in the row after the last interval (5 intervals: row 6).
        const DrawnItem *total = findText(items, QStringLiteral("合　計"));
        QVERIFY(total && qAbs(centreY(*total) - (-204.5 + 5 * 6)) < 0.01);
        const DrawnItem *totalVolume = findText(items, QStringLiteral("50.000"));
        QVERIFY(totalVolume && qAbs(totalVolume->x2 - 21) < 0.01);

        // Reading 16 opens the right block: its time since the start ends at 25 + 64 + 13.5.
        const DrawnItem *r16 = findText(items, QStringLiteral("35.00"));
        QVERIFY(r16 && qAbs(r16->x2 - 102.5) < 0.01 && qAbs(centreY(*r16) + 199.5) < 0.01);

        // k with its raised exponent: the same top, a smaller size.
        const DrawnItem *mantissa =
            findText(items, QStringLiteral("　 =  ") + run.test.KMantissaText + QStringLiteral(" ×10"));
        QVERIFY(mantissa);
        QVERIFY(!run.test.KExponentText.isEmpty());
        const DrawnItem *exponent = findText(items, run.test.KExponentText);
        QVERIFY(exponent);
        QCOMPARE(exponent->y, mantissa->y);
        QCOMPARE(exponent->x, mantissa->x2);
        QCOMPARE(exponent->fontSize, 7.0);
        const DrawnItem *cube = findText(items, QStringLiteral("3"));
        QVERIFY(cube && cube->fontSize == 7.0);

        const DrawnItem *owner = findText(items, run.ownerLine);
        QVERIFY(owner && qAbs(owner->x2 - 150) < 0.01 && qAbs(owner->y - 16) < 0.01);
        QVERIFY(!findText(items, QStringLiteral("注）*を付した値は解析に使用しない")));
        QVERIFY(findText(items, QStringLiteral("t/t'")));
        QCOMPARE(run.surface.FontName(), QStringLiteral("ＭＳ 明朝"));
    }

    // 60 litres over 10 minutes, L = 200 cm and s' falling by 50 cm per power of ten of t': Q = 100 cm3/s
    // and k = 2.3 x 100 / (12.56636 x 200 x 50) = 1.83 x 10^-3 cm/s, written out in both fractions.
    void averageAndConductivityBlocks()
    {
        TestRecord t = straightLineTest(300, -50, {1, 2, 3, 5, 8, 10, 15, 20, 30, 60});
        for (size_t i = 1; i <= 5; ++i)
            t.RateVolume[i] = 12;
        t.DepthTop = 10;
        t.DepthBottom = 12;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const QList<DrawnItem> &items = run.items();
        auto at = [&](const QString &text) {
            const DrawnItem *item = findText(items, text);
            if (!item) qWarning("missing: %s", qPrintable(text));
            return item;
        };

        // The average block in the rate table's rows 12 to 15.
        const DrawnItem *meanWord = at(QStringLiteral("平均揚水量"));
        const DrawnItem *mean = at(QStringLiteral("6.000"));
        const DrawnItem *perMinute = at(QStringLiteral("(l/min)"));
        const DrawnItem *perMetreWord = at(QStringLiteral("１ｍ換算揚水量"));
        const DrawnItem *perMetre = at(QStringLiteral("3.000"));
        const DrawnItem *perMetreUnit = at(QStringLiteral("(l/min/m)"));
        QVERIFY(meanWord && mean && perMinute && perMetreWord && perMetre && perMetreUnit);
        QVERIFY(qAbs(meanWord->x + 17) < 1e-9 && qAbs(centreY(*meanWord) + 144.5) < 0.01);
        QVERIFY(qAbs(mean->x2 - 7) < 0.01 && qAbs(centreY(*mean) + 139.5) < 0.01);
        QCOMPARE(perMinute->x, mean->x2);
        QCOMPARE(perMinute->y, mean->y);
        QVERIFY(qAbs(perMetreWord->x + 17) < 1e-9 && qAbs(centreY(*perMetreWord) + 134.5) < 0.01);
        QVERIFY(qAbs(perMetre->x2 - 7) < 0.01 && qAbs(centreY(*perMetre) + 129.5) < 0.01);
        QCOMPARE(perMetreUnit->x, perMetre->x2);

        // The average-rate line: the mean with a blank before it, and Q in cm3/s with a raised 3.
        const DrawnItem *q = at(QStringLiteral("Ｑ =   6.000 (l/min) "));
        const DrawnItem *rate = at(QStringLiteral("=   100.00 (cm"));
        const DrawnItem *cube = at(QStringLiteral("3"));
        const DrawnItem *sec = at(QStringLiteral("/sec)"));
        QVERIFY(q && rate && cube && sec);
        QVERIFY(qAbs(q->x - 34) < 1e-9 && qAbs(centreY(*q) + 121) < 0.01);
        QVERIFY(qAbs(rate->x - 82) < 1e-9 && qAbs(centreY(*rate) + 121) < 0.01);
        QCOMPARE(cube->y, rate->y);
        QCOMPARE(cube->x, rate->x2);
        QCOMPARE(sec->y, rate->y);
        QCOMPARE(sec->x, cube->x2);
        QCOMPARE(sec->fontSize, 10.5);

        // "ｋ =" and "=" on the top line of "透水係数".
        const DrawnItem *word = at(QStringLiteral("透水係数"));
        const DrawnItem *k = at(QStringLiteral("ｋ ="));
        const DrawnItem *equals = at(QStringLiteral("="));
        QVERIFY(word && k && equals);
        QVERIFY(qAbs(word->x) < 1e-9 && qAbs(centreY(*word) + 113) < 0.01);
        QVERIFY(qAbs(k->x - 34) < 1e-9 && k->y == word->y);
        QVERIFY(qAbs(equals->x - 82) < 1e-9 && equals->y == word->y);

        // Numerators above the bar line y = -113, denominators below it, each centred on its fraction.
        const struct
        {
            QString numerator, denominator;
            double x;
        } fractions[] = {{QStringLiteral("2.3 × Q"), QStringLiteral("4×π×L×Δs'"), 60},
                         {QStringLiteral("2.3 × 100.00"), QStringLiteral("4･π × 200.0 × 50.0"), 112}};
        for (const auto &f : fractions) {
            const DrawnItem *n = at(f.numerator);
            const DrawnItem *d = at(f.denominator);
            QVERIFY(n && d);
            QVERIFY(qAbs(centreX(*n) - f.x) < 0.01 && qAbs(centreX(*d) - f.x) < 0.01);
            QVERIFY(qAbs(n->y - (-113 - 1.1 * (n->y2 - n->y))) < 1e-9);
            QVERIFY(qAbs(d->y - (-113 + 0.1 * (d->y2 - d->y))) < 1e-9);
        }
        int bars = 0;
        for (const DrawnItem &i : items) {
            if (i.kind != DrawnItem::Line || i.y != -113 || i.y2 != -113) continue;
            QVERIFY((i.x == 45 && i.x2 == 75) || (i.x == 89 && i.x2 == 135));
            QCOMPARE(i.drawWidth, 2);
            QCOMPARE(i.drawStyle, int(DrawingSurface::Solid));
            QCOMPARE(i.color, QColor(Qt::black));
            ++bars;
        }
        QCOMPARE(bars, 2);

        // k itself with its raised exponent, then the unit at the full size.
        QCOMPARE(run.test.KMantissaText, QStringLiteral("1.83"));
        QCOMPARE(run.test.KExponentText, QStringLiteral("-3"));
        const DrawnItem *mantissa = at(QStringLiteral("　 =  1.83 ×10"));
        const DrawnItem *exponent = at(QStringLiteral("-3"));
        const DrawnItem *unit = at(QStringLiteral("   (cm/sec)"));
        QVERIFY(mantissa && exponent && unit);
        QVERIFY(qAbs(mantissa->x - 34) < 1e-9 && qAbs(centreY(*mantissa) + 105) < 0.01);
        QCOMPARE(unit->x, exponent->x2);
        QCOMPARE(unit->y, mantissa->y);
        QCOMPARE(unit->fontSize, 10.5);
    }

    // L in the heading is the length of the interval whichever depth is given first.
    void intervalLengthIgnoresTheOrderOfTheDepths()
    {
        TestRecord t = SamplePumpingTest();
        t.DepthTop = 12.5f;
        t.DepthBottom = 10.0f;
        SheetRun run(t);
        QVERIFY(findText(run.items(), QStringLiteral("ｍ (L=250.0cm)")));
        QVERIFY(findText(run.items(), QStringLiteral("12.50")));
    }

    // The heading's L and the rate per metre of depths beyond the boxes' masks, of long and short
    // intervals and of one of no length.
    void intervalLengthText_data()
    {
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("perMetre");
        QTest::newRow("10.33 to 12.91")
            << 10.33f << 12.91f << QStringLiteral("ｍ (L=258.0cm)") << QStringLiteral("1.938");
        QTest::newRow("beyond the masks")
            << 10.004f << 11.456f << QStringLiteral("ｍ (L=145.2cm)") << QStringLiteral("3.444");
        QTest::newRow("0.01 to 80") << 0.01f << 80.0f << QStringLiteral("ｍ (L=7999.0cm)")
                                    << QStringLiteral("0.063");
        QTest::newRow("a centimetre")
            << 12.34f << 12.35f << QStringLiteral("ｍ (L=1.0cm)") << QStringLiteral("499.989");
        QTest::newRow("no length") << 5.0f << 5.0f << QStringLiteral("ｍ (L=0.0cm)") << QStringLiteral("－");
    }
    void intervalLengthText()
    {
        QFETCH(float, top);
        QFETCH(float, bottom);
        QFETCH(QString, heading);
        QFETCH(QString, perMetre);
        TestRecord t = SamplePumpingTest();
        t.DepthTop = top;
        t.DepthBottom = bottom;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QVERIFY(findText(run.items(), heading));
        const DrawnItem *value = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && qAbs(centreY(i) + 129.5) < 0.01 && i.x < 7) value = &i;
        QVERIFY(value);
        QCOMPARE(value->text, perMetre);
    }

    // The mean rate's faults stop the sheet with the error numbers of its division: a value divided by
    // 0 (11), 0 / 0 and a quotient too large for a single-precision number (6), an operand that is not a
    // number (6) or infinite (11).
    void meanRateFaults_data()
    {
        QTest::addColumn<float>("time");
        QTest::addColumn<float>("volume");
        QTest::addColumn<int>("errorNumber");
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("a volume over no time") << 0.0f << 10.0f << 11;
        QTest::newRow("no volume over no time") << 0.0f << 0.0f << 6;
        QTest::newRow("beyond single precision") << 1e-30f << 3e38f << 6;
        QTest::newRow("an infinite time") << inf << 10.0f << 11;
        QTest::newRow("an infinite volume") << 10.0f << inf << 11;
        QTest::newRow("not a number of minutes") << std::numeric_limits<float>::quiet_NaN() << 10.0f << 6;
    }
    void meanRateFaults()
    {
        QFETCH(float, time);
        QFETCH(float, volume);
        QFETCH(int, errorNumber);
        TestRecord t = SamplePumpingTest();
        t.RateRowCount = 1;
        t.RateTime[1] = time;
        t.RateVolume[1] = volume;
        SheetRun run(t);
        QVERIFY(!run.outcome.ok);
        QCOMPARE(run.outcome.errorNumber, errorNumber);
        QCOMPARE(run.outcome.message(), errorNumber == 6
                                            ? QStringLiteral("入力データに不備があります。")
                                            : QStringLiteral("データシート作成中 実行時エラー　Err : 11"));
        QCOMPARE(run.items().constLast().text, QStringLiteral("平均揚水量"));
    }

    void ignoredReadingIsMarked()
    {
        TestRecord t = SamplePumpingTest();
        t.RecIgnore[2] = 1;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const QString residual = FormatMask(run.analysis.RecResidual[2], Mask::D3);
        const DrawnItem *star = findText(run.items(), QStringLiteral("*"));
        QVERIFY(star);
        const DrawnItem *number = star - 1; // printed right before the mark
        QCOMPARE(number->text, residual);
        QVERIFY(qAbs(centreY(*number) - (-204.5 + 5 * 2)) < 0.01);
        QVERIFY(qAbs(number->x2 - (25 + 61.5)) < 0.01); // the number stays aligned
        QCOMPARE(star->x, number->x2);
        const DrawnItem *note = findText(run.items(), QStringLiteral("注）*を付した値は解析に使用しない"));
        QVERIFY(note && qAbs(note->x2 - 149) < 0.01 && qAbs(note->y + 103.5) < 0.01);
    }

    void failuresStopTheDrawing_data()
    {
        QTest::addColumn<int>("rateRows");
        QTest::addColumn<float>("depthBottom");
        QTest::addColumn<int>("method");
        QTest::addColumn<float>("firstTime");
        QTest::addColumn<int>("recRows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lastText");
        const QString input = QStringLiteral("入力データに不備があります。");
        const QString err = QStringLiteral("データシート作成中 実行時エラー　Err : ");
        QTest::newRow("no pumping interval: 0 / 0")
            << 0 << 11.0f << 0 << 0.5f << 25 << input << QStringLiteral("平均揚水量");
        QTest::newRow("t' = 0 under method 1: logarithm")
            << 5 << 11.0f << 1 << 0.0f << 25 << err + QStringLiteral("5")
            << QStringLiteral("揚水量が多量のため解析不能");
        QTest::newRow("no recovery reading")
            << 5 << 11.0f << 0 << 0.5f << 0 << input << QStringLiteral("回復水位の読みがないため解析不能");
    }
    void failuresStopTheDrawing()
    {
        QFETCH(int, rateRows);
        QFETCH(float, depthBottom);
        QFETCH(int, method);
        QFETCH(float, firstTime);
        QFETCH(int, recRows);
        QFETCH(QString, message);
        QFETCH(QString, lastText);
        TestRecord t = SamplePumpingTest();
        t.RateRowCount = rateRows;
        t.DepthBottom = depthBottom;
        t.Method = static_cast<int16_t>(method);
        t.RecTime[1] = firstTime;
        t.RecRowCount = recRows;
        SheetRun run(t);
        QVERIFY(!run.outcome.ok);
        QCOMPARE(run.outcome.message(), message);
        // What was drawn stays; the drawing stopped right after the last text.
        const QList<DrawnItem> &items = run.items();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.constLast().text, lastText);
        if (rateRows == 0) {
            const DrawnItem *total = findText(items, QStringLiteral("合　計"));
            QVERIFY(total && qAbs(centreY(*total) + 199.5) < 0.01);
            QVERIFY(findText(items, QStringLiteral("0.000")));
        }
    }

    void reasonTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("volume");
        QTest::addColumn<QString>("reason");
        // Five intervals over 10 minutes: a total of 20 litres is exactly 2 l/min.
        QTest::newRow("pumping, 2 l/min is large")
            << 0 << 20.0f << QStringLiteral("揚水量が多量のため解析不能");
        QTest::newRow("pumping, small") << 0 << 19.9f << QStringLiteral("揚水量が極少のため解析不能");
        QTest::newRow("injection, large") << 1 << 50.0f << QStringLiteral("注入量が多量のため解析不能");
        QTest::newRow("injection, small") << 1 << 5.0f << QStringLiteral("注入量が極少のため解析不能");
    }
    void reasonTexts()
    {
        QFETCH(int, kind);
        QFETCH(float, volume);
        QFETCH(QString, reason);
        TestRecord t = SamplePumpingTest();
        t.TestKind = static_cast<int16_t>(kind);
        t.FitPoints = AnalysisImpossible;
        for (int i = 1; i <= 5; ++i)
            t.RateVolume[static_cast<size_t>(i)] = volume / 5;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const DrawnItem *text = findText(run.items(), reason);
        QVERIFY(text && qAbs(text->x - 30) < 0.01 && qAbs(centreY(*text) + 112) < 0.01);
        // Points but neither line nor marker.
        int circles = 0, dashDot = 0;
        for (const DrawnItem &i : run.items()) {
            circles += i.kind == DrawnItem::Circle;
            dashDot += i.kind == DrawnItem::Line && i.drawStyle == DrawingSurface::DashDot;
        }
        QCOMPARE(circles, t.RecRowCount);
        QCOMPARE(dashDot, 0);
        QVERIFY(!findText(run.items(), QStringLiteral("透水係数")));
    }

    // The readings as the reason: a level that does not move (every window flat, so Δs' is 0 and k would
    // be the rounding residue over nothing) and readings that are all ignored, marked or not.
    void readingsReason_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("reason");
        const QString flat = QStringLiteral("回復水位が変化しないため解析不能");
        const QString none = QStringLiteral("回復水位の読みがないため解析不能");
        QTest::newRow("flat") << true << false << flat;
        QTest::newRow("flat, marked") << true << true << flat;
        QTest::newRow("every reading ignored") << false << false << none;
        QTest::newRow("every reading ignored, marked") << false << true << none;
    }
    void readingsReason()
    {
        QFETCH(bool, flat);
        QFETCH(bool, marked);
        QFETCH(QString, reason);
        TestRecord t = SamplePumpingTest();
        for (size_t i = 1; i <= 25; ++i) {
            if (flat)
                t.RecLevel[i] = 5.123f;
            else
                t.RecIgnore[i] = 1;
        }
        if (marked) t.FitPoints = AnalysisImpossible;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const DrawnItem *text = findText(run.items(), reason);
        QVERIFY(text && qAbs(text->x - 30) < 0.01 && qAbs(centreY(*text) + 112) < 0.01);
        QVERIFY(!findText(run.items(), QStringLiteral("透水係数")));
        QCOMPARE(run.test.FitPoints, AnalysisImpossible);
    }

    // An interval whose end is not below its start is named as the reason; an empty one has no rate per
    // metre.
    void intervalReason_data()
    {
        QTest::addColumn<float>("bottom");
        QTest::addColumn<QString>("perMetre");
        QTest::newRow("reversed") << 9.0f << QStringLiteral("5.000");
        QTest::newRow("empty") << 10.0f << QStringLiteral("－");
    }
    void intervalReason()
    {
        QFETCH(float, bottom);
        QFETCH(QString, perMetre);
        TestRecord t = SamplePumpingTest();
        t.DepthBottom = bottom;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QVERIFY(run.test.analysisImpossible());
        const DrawnItem *text = findText(run.items(), QStringLiteral("試験区間が不正のため解析不能"));
        QVERIFY(text && qAbs(text->x - 30) < 0.01 && qAbs(centreY(*text) + 112) < 0.01);
        QVERIFY(!findText(run.items(), QStringLiteral("揚水量が多量のため解析不能")));
        const DrawnItem *value = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && qAbs(centreY(i) + 129.5) < 0.01 && i.x < 7) value = &i;
        QVERIFY(value && value->text == perMetre && qAbs(value->x2 - 7) < 0.01);
    }

    void failedAnalysisMarksTheTest()
    {
        TestRecord t = SamplePumpingTest();
        t.RecRowCount = 3; // fewer readings than a window
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QVERIFY(run.test.analysisImpossible());
        QVERIFY(findText(run.items(), QStringLiteral("揚水量が多量のため解析不能")));
    }

    void residualScale_data()
    {
        QTest::addColumn<float>("drawdown");
        QTest::addColumn<float>("top");
        QTest::newRow("3.2 m") << 3.2f << 5.0f;
        QTest::newRow("exactly 5 m") << 5.0f << 10.0f;
        QTest::newRow("60 m") << 60.0f << 100.0f;
        QTest::newRow("0.3 m") << 0.3f << 0.5f;
    }
    void residualScale()
    {
        QFETCH(float, drawdown);
        QFETCH(float, top);
        const GraphScale g = scaleOf({1.2f, 85}, drawdown, 0, 0, false);
        QCOMPARE(g.ResidualScaleMax, top);
        QVERIFY(!g.hasLine);
    }

    // A window's plot takes the sheet's scale where the sheet can draw; where the sheet fails, a frame
    // around the readings that have a place on the scale, without the line.
    void plotScale_data()
    {
        QTest::addColumn<QList<float>>("abscissae");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<float>("top");
        QTest::addColumn<bool>("line");
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("as the sheet") << QList<float>{1.2f, 3, 85} << 0.0f << 2.0f << 5.0f << true;
        QTest::newRow("no reading") << QList<float>{} << 0.0f << 1.0f << 5.0f << false;
        QTest::newRow("an abscissa below zero") << QList<float>{-1, 2, 30} << 0.0f << 2.0f << 5.0f << false;
        QTest::newRow("an infinite abscissa") << QList<float>{2, inf, 300} << 0.0f << 3.0f << 5.0f << false;
        QTest::newRow("all at one power of ten") << QList<float>{10, 10} << 1.0f << 2.0f << 5.0f << false;
    }
    void plotScale()
    {
        QFETCH(QList<float>, abscissae);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(float, top);
        QFETCH(bool, line);
        TestRecord t;
        t.FitPoints = 4;
        AnalysisResult a;
        for (const float x : abscissae)
            a.RecAbscissa[static_cast<size_t>(++t.RecRowCount)] = x;
        a.Drawdown = 3.2f;
        a.DeltaS = 120;
        a.Intercept = 10;
        const GraphScale g = ComputePlotScale(t, a, true);
        QCOMPARE(g.DecadeLow, low);
        QCOMPARE(g.DecadeHigh, high);
        QCOMPARE(g.DecadeSpan * g.MmPerDecade, 150.0f);
        QCOMPARE(g.ResidualScaleMax, top);
        QCOMPARE(g.hasLine, line);
        if (line) {
            const GraphScale sheet = ComputeGraphScale(t, a, true);
            QCOMPARE(g.LineStartLevel, sheet.LineStartLevel);
            QCOMPARE(g.LineEndOffset, sheet.LineEndOffset);
        }
    }

    void decades_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<float>("mmPerDecade");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("1.2 to 85") << 0 << 1.2f << 85.0f << 75.0f << QStringList{"1", "5", "10", "50", "100"};
        QTest::newRow("0.5 to 30") << 1 << 0.5f << 30.0f << 50.0f
                                   << QStringList{"0.1", "0.5", "1", "5", "10", "50", "100"};
    }
    void decades()
    {
        QFETCH(int, method);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(float, mmPerDecade);
        QFETCH(QStringList, labels);
        const GraphScale g = scaleOf({low, 3, high}, 1, 0, 0, false);
        QCOMPARE(g.DecadeLow, low < 1 ? -1.0f : 0.0f);
        QCOMPARE(g.DecadeHigh, 2.0f);
        QCOMPARE(g.MmPerDecade, mmPerDecade);

        // On the sheet: the labels under the graph, centred on their grid lines, 10^high at the edge.
        TestRecord t = SamplePumpingTest();
        t.Method = static_cast<int16_t>(method);
        t.FitPoints = AnalysisImpossible;
        t.RecRowCount = 3;
        t.RecTime[1] = 1;
        t.RecTime[2] = 2;
        t.RecTime[3] = 3;
        SheetRun run(t, [&](AnalysisResult &a) {
            a.RecAbscissa[1] = low;
            a.RecAbscissa[2] = 3;
            a.RecAbscissa[3] = high;
        });
        QVERIFY(run.outcome.ok);
        QStringList drawn;
        for (const DrawnItem &i : run.items()) {
            if (i.kind == DrawnItem::Text && qAbs(i.y - 2) < 1e-9) {
                drawn << i.text;
                const double value = i.text.toDouble();
                const double x = mmPerDecade * (std::log10(value) - g.DecadeLow);
                QVERIFY2(qAbs(centreX(i) - x) < 0.01, qPrintable(i.text));
            }
        }
        QCOMPARE(drawn, labels);
    }

    void marker_data()
    {
        QTest::addColumn<float>("deltaS");
        QTest::addColumn<float>("intercept");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("levelStart");
        QTest::addColumn<float>("levelEnd");
        // Abscissae 1..100: two powers of ten, a 5 m scale.
        QTest::newRow("rising, inside at the left edge") << 100.0f << 50.0f << 0.0f << 1.0f << 0.5f << 1.5f;
        QTest::newRow("falling, inside at the right edge")
            << -100.0f << 300.0f << 2.0f << 1.0f << 1.0f << 2.0f;
        // Rising from below the bottom: it crosses 0 at 10^0.5; the first candidate past it is 4.
        QTest::newRow("rising, from below")
            << 100.0f << -50.0f << float(std::log10(4.0)) << float(1 + std::log10(4.0))
            << float(-0.5 + std::log10(4.0)) << float(0.5 + std::log10(4.0));
        // Falling to the bottom at 10^1.5; the first candidate at or before it is 10^1 x 3.
        QTest::newRow("falling, to below")
            << -100.0f << 150.0f << float(1 + std::log10(3.0)) << float(std::log10(3.0))
            << float(0.5 - std::log10(3.0)) << float(1.5 - std::log10(3.0));
    }
    void marker()
    {
        QFETCH(float, deltaS);
        QFETCH(float, intercept);
        QFETCH(float, start);
        QFETCH(float, end);
        QFETCH(float, levelStart);
        QFETCH(float, levelEnd);
        const GraphScale g = scaleOf({1, 10, 100}, 3.2f, deltaS, intercept);
        QCOMPARE(g.ResidualScaleMax, 5.0f);
        QVERIFY(qAbs(g.MarkerStart - start) < 1e-5);
        QVERIFY(qAbs(g.MarkerEnd - end) < 1e-5);
        QVERIFY(qAbs(g.MarkerLevelStart - levelStart) < 1e-5);
        QVERIFY(qAbs(g.MarkerLevelEnd - levelEnd) < 1e-5);
    }

    void deltaSKeptInside_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("topLabel");
        QTest::newRow("kept inside: 10 m") << 1 << QStringLiteral("10.0");
        QTest::newRow("not kept: 5 m, the leg stops at the top") << 0 << QStringLiteral("5.0");
    }
    void deltaSKeptInside()
    {
        QFETCH(int, keep);
        QFETCH(QString, topLabel);
        // s' = 4 m + 3 m per power of ten of t' up to t' = 2, then level at 4.9 m: the marker ends at 7 m
        // over a drawdown of 3.2 m, while every reading lies under the 5 m of the drawdown's scale.
        TestRecord t = straightLineTest(400, 300, {1, 1.2f, 1.5f, 2, 30, 60, 100});
        for (size_t i = 5; i <= 7; ++i)
            t.RecLevel[i] = t.InitialLevel + 4.9f;
        SheetRun run(t, {}, keep);
        QVERIFY(run.outcome.ok);
        QVERIFY(qAbs(run.analysis.DeltaS - 300) < 0.01);
        const DrawnItem *top = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && qAbs(i.y + 102) < 1e-3) top = &i;
        QVERIFY(top);
        QCOMPARE(top->text, topLabel);
        // The marker's upright leg is the last line: at the end of the first power of ten, from 4 m up to
        // 7 m (or the top edge).
        const DrawnItem *leg = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Line) leg = &i;
        QVERIFY(leg);
        QVERIFY(qAbs(leg->x - 75) < 0.01 && qAbs(leg->x2 - 75) < 0.01);
        QCOMPARE(leg->drawWidth, 3);
        QVERIFY(qAbs(leg->y2 - (keep ? -70.0 : -100.0)) < 0.01);
        const DrawnItem *label = findText(run.items(), QStringLiteral("Δs'= 300.0cm"));
        QVERIFY(label && qAbs(label->x - 76) < 0.01);
    }

    void markerAboveTheLargestStepEnds()
    {
        // 64 m at the marker's end: no step lies above it; the scale becomes 100 m and the passes end.
        const GraphScale g = scaleOf({1, 10, 100}, 3.2f, 6000, 400);
        QCOMPARE(g.ResidualScaleMax, 100.0f);
        QVERIFY(g.scalePasses <= 3);
        const GraphScale notKept = scaleOf({1, 10, 100}, 3.2f, 6000, 400, true, 0);
        QCOMPARE(notKept.ResidualScaleMax, 5.0f);
    }

    // Notes that need more than the five lines of 10 pt are set smaller, down to 8 pt (six lines); what
    // has no room even then is left out and the last line drawn ends with "…".
    void notesFitOrAreMarked_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters"); // drawn, the "…" not counted
        QTest::addColumn<bool>("marked");
        QTest::newRow("two lines") << SamplePumpingTest().Notes << 10.0 << 2
                                   << int(SamplePumpingTest().Notes.size() - 2) << false;
        QTest::newRow("five lines, nothing after the last break")
            << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n") << 10.0 << 5 << 5 << false;
        QTest::newRow("sixth line after CR LF")
            << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6") << 8.0 << 6 << 6 << false;
        const QString line22 = QString(22, QChar(u'記'));
        QTest::newRow("five lines of 22 full-width characters")
            << QStringList(5, line22).join(QStringLiteral("\r\n")) << 9.5 << 5 << 110 << false;
        QTest::newRow("150 characters") << QString(150, QChar(u'記')) << 8.0 << 6 << 150 << false;
        QTest::newRow("seventh line after CR LF")
            << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7") << 8.0 << 6 << 6 << true;
        QTest::newRow("a thousand characters") << QString(1000, QChar(u'記')) << 8.0 << 6 << -1 << true;
        QTest::newRow("a megabyte") << QString(1024 * 1024, QChar(u'x')) << 8.0 << 6 << -1 << true;
    }
    void notesFitOrAreMarked()
    {
        QFETCH(QString, notes);
        QFETCH(double, points);
        QFETCH(int, lines);
        QFETCH(int, characters);
        QFETCH(bool, marked);
        TestRecord t = SamplePumpingTest();
        t.Notes = notes;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QList<double> tops;
        QList<const DrawnItem *> drawn;
        for (const DrawnItem &i : run.items()) {
            if (i.kind != DrawnItem::Text || i.x < 74.99 || i.y < -231.6 || i.y > -212) continue;
            drawn << &i;
            QCOMPARE(i.fontName, QStringLiteral("ＭＳ ゴシック"));
            QVERIFY(qAbs(i.fontSize - points) < 1e-9);
            QVERIFY(i.x <= 149 + 1e-9 && i.x2 <= 153);
            QVERIFY(i.y + 3.9 * points / 10 <= -212 + 1e-6);
            if (!tops.contains(i.y)) tops << i.y;
        }
        QCOMPARE(tops.size(), lines);
        QVERIFY(qAbs(tops.first() + 231.5) < 1e-6);
        for (qsizetype n = 1; n < tops.size(); ++n)
            QVERIFY(qAbs(tops[n] - tops[n - 1] - 3.9 * points / 10) < 1e-6);
        QCOMPARE(drawn.constLast()->text == QStringLiteral("…"), marked);
        if (characters >= 0) QCOMPARE(int(drawn.size()) - int(marked), characters);
        // The label on the graph keeps the 10 pt of its own.
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && i.text.startsWith(QStringLiteral("Δs'=")))
                QCOMPARE(i.fontSize, 10.0);
    }

    // The names fit the inner width of their cells: the survey name up to the frame at 153, the borehole
    // number up to the notes box's line at 73, each keeping 1 mm clear; a name too wide even at 4.1 pt is
    // cut there with "…".
    void namesFitTheirCells()
    {
        TestRecord t = SamplePumpingTest();
        t.SurveyName = QString(60, QChar(u'調')); // 60 em: fits 146 mm only below 7 pt
        t.BoreholeNo = QString(400, QChar(u'X'));
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const DrawnItem *survey = findText(run.items(), t.SurveyName);
        QVERIFY(survey && survey->x2 <= 152 + 1e-9 && survey->fontSize < 7 && survey->fontSize > 6.5);
        const DrawnItem *borehole = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && i.text.startsWith(QStringLiteral("XXX"))) borehole = &i;
        QVERIFY(borehole && qAbs(borehole->fontSize - 4.1) < 0.01);
        QVERIFY(borehole->text.endsWith(QStringLiteral("X…")));
        QVERIFY(qAbs(borehole->x - 6) < 1e-9 && borehole->x2 <= 72 + 1e-9 && borehole->x2 > 70);

        // A name that fitted the old, wider cell by less than a millimetre now takes a smaller size.
        t.SurveyName = QString(41, QChar(u'調'));
        SheetRun narrow(t);
        const DrawnItem *name = findText(narrow.items(), t.SurveyName);
        QVERIFY(name && name->x2 <= 152 + 1e-9);
    }

    // A name too long for its cell at any size is cut with "…", however long it is: the 120 characters
    // the reader once cut to 90 without a word, a megabyte.
    void longNamesAreCutWithAMark_data()
    {
        QTest::addColumn<QString>("survey");
        QTest::addColumn<QString>("borehole");
        QTest::newRow("120 characters") << QString(120, QChar(u'調')) << QString(200, QChar(u'B'));
        QTest::newRow("a megabyte") << QString(1024 * 1024, QChar(u'調'))
                                    << QString(1024 * 1024, QChar(u'B'));
    }
    void longNamesAreCutWithAMark()
    {
        QFETCH(QString, survey);
        QFETCH(QString, borehole);
        TestRecord t = SamplePumpingTest();
        t.SurveyName = survey;
        t.BoreholeNo = borehole;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QCOMPARE(run.test.SurveyName, survey); // the record keeps the whole name
        const DrawnItem *name = nullptr, *number = nullptr;
        for (const DrawnItem &i : run.items()) {
            if (i.kind != DrawnItem::Text || qAbs(i.x - 6) > 1e-9) continue;
            if (qAbs(centreY(i) + 234.5) < 1) name = &i;
            if (qAbs(centreY(i) + 229.5) < 1) number = &i;
        }
        QVERIFY(name && number);
        QVERIFY(name->text.endsWith(QStringLiteral("調…")) && name->x2 <= 152 + 1e-9);
        QVERIFY(number->text.endsWith(QStringLiteral("B…")) && number->x2 <= 72 + 1e-9);
        QVERIFY(qAbs(name->fontSize - 4.1) < 0.01 && qAbs(number->fontSize - 4.1) < 0.01);
        QVERIFY(name->x2 > 145 && number->x2 > 69); // cut at the cell's end, not before
    }

    // Depths and levels are metres below the ground, "GL-"; one above it (negative) is written "GL+"
    // with its value, never "GL--". The bottom depth takes the top's sign word unless it differs.
    void levelsAboveTheGround_data()
    {
        QTest::addColumn<QList<float>>("values"); // top, bottom, initial, stable
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("below the ground")
            << QList<float>{10, 11, 3.5f, 6.7f}
            << QStringList{"GL- 10.00ｍ～ 11.00ｍ (L=100.0cm)", "GL-3.50ｍ", "GL-6.70ｍ"};
        QTest::newRow("a level above the ground")
            << QList<float>{10, 11, 3.5f, -17.19f}
            << QStringList{"GL- 10.00ｍ～ 11.00ｍ (L=100.0cm)", "GL-3.50ｍ", "GL+17.19ｍ"};
        QTest::newRow("just above, shown as 0.00")
            << QList<float>{10, 11, -0.004f, 6.7f}
            << QStringList{"GL- 10.00ｍ～ 11.00ｍ (L=100.0cm)", "GL-0.00ｍ", "GL-6.70ｍ"};
        QTest::newRow("an interval across the ground")
            << QList<float>{-1, 2, 3.5f, 6.7f}
            << QStringList{"GL+ 1.00ｍ～ GL-2.00ｍ (L=300.0cm)", "GL-3.50ｍ", "GL-6.70ｍ"};
        QTest::newRow("an interval above the ground")
            << QList<float>{-2, -1, -3.5f, -0.5f}
            << QStringList{"GL+ 2.00ｍ～ 1.00ｍ (L=100.0cm)", "GL+3.50ｍ", "GL+0.50ｍ"};
    }
    void levelsAboveTheGround()
    {
        QFETCH(QList<float>, values);
        QFETCH(QStringList, lines);
        TestRecord t = SamplePumpingTest();
        t.DepthTop = values[0];
        t.DepthBottom = values[1];
        t.InitialLevel = values[2];
        t.StableLevel = values[3];
        SheetRun run(t);
        QStringList drawn;
        for (const double y : {-224.5, -219.5, -214.5}) {
            QList<const DrawnItem *> pieces;
            for (const DrawnItem &i : run.items())
                if (i.kind == DrawnItem::Text && i.x >= 5 && i.x < 73 && qAbs(centreY(i) - y) < 1)
                    pieces << &i;
            std::sort(pieces.begin(), pieces.end(), [](auto *a, auto *b) { return a->x < b->x; });
            QString line;
            for (const DrawnItem *i : pieces)
                line += i->text;
            drawn << line;
        }
        QCOMPARE(drawn, lines);
    }

    // Every reading drawn lies inside the graph: the scale widens over the drawdown's to hold the
    // highest reading (up to 100 m); readings above even that are left out and counted in a note under
    // the graph. The fit line, the marker and its label stay inside, the option to keep Δs' inside on
    // or off.
    void everyReadingLiesInsideTheGraph_data()
    {
        QTest::addColumn<TestRecord>("test");
        QTest::addColumn<int>("keep");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("the drawdown's scale holds them") << SamplePumpingTest() << 1 << 5.0f << 0;
        // The engineer leaves them out of the fit; the graph still draws them.
        TestRecord late = SamplePumpingTest();
        for (size_t i = 18; i <= 25; ++i) {
            late.RecLevel[i] = late.InitialLevel + 4 + 0.5f * static_cast<float>(i - 18);
            late.RecIgnore[i] = 1;
        }
        QTest::newRow("late readings below the drawdown") << late << 1 << 10.0f << 0;
        QTest::newRow("late readings below the drawdown, Δs' not kept inside") << late << 0 << 10.0f << 0;
        TestRecord falling = SamplePumpingTest();
        for (size_t i = 1; i <= 25; ++i)
            falling.RecLevel[i] = falling.StableLevel + 2.4f * static_cast<float>(i);
        QTest::newRow("a level that keeps falling") << falling << 1 << 100.0f << 0;
        TestRecord far = SamplePumpingTest();
        for (size_t i = 1; i <= 25; ++i)
            far.RecLevel[i] = far.InitialLevel + 3.2f * std::pow(1.35f, static_cast<float>(i));
        QTest::newRow("far beyond") << far << 1 << 100.0f << 14;
        QTest::newRow("far beyond, Δs' not kept inside") << far << 0 << 100.0f << 14;
    }
    void everyReadingLiesInsideTheGraph()
    {
        QFETCH(TestRecord, test);
        QFETCH(int, keep);
        QFETCH(float, scale);
        QFETCH(int, leftOut);
        SheetRun run(test, {}, keep, 1, LineWidths{0, 1, 2, 3, 5});
        QVERIFY2(run.outcome.ok, qPrintable(run.outcome.message()));
        QCOMPARE(ComputeGraphScale(run.test, run.analysis, keep).ResidualScaleMax, scale);
        const GraphFaults f = graphFaults(run, 5);
        QVERIFY2(f.why.isEmpty(), qPrintable(f.why.join(u'\n')));
        const QStringList found = strays(run, 5);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        int circles = 0;
        for (const DrawnItem &i : run.items())
            circles += i.kind == DrawnItem::Circle;
        QCOMPARE(circles, test.RecRowCount - leftOut);
        const DrawnItem *note =
            findText(run.items(), QStringLiteral("注）s'が100mを超える %1 点は描いていない").arg(leftOut));
        QCOMPARE(note != nullptr, leftOut > 0);
        if (note) QVERIFY(note->x2 <= 150 + 1e-9 && note->y > 5 && note->y2 < 15);
        if (!run.test.analysisImpossible())
            QVERIFY(textCount(run.items(), [](const DrawnItem &i) {
                        return i.text.startsWith(QStringLiteral("Δs'="));
                    }) == 1);
    }

    // Nothing leaves the frame or prints over its neighbours, whatever the file holds.
    void nothingLeavesItsPlace_data()
    {
        QTest::addColumn<TestRecord>("test");
        QTest::addColumn<int>("keep");
        // t/t' from 1.1 to 6: one power of ten; the line starts under the bottom edge, and the marker of
        // the first power past it would run to 195 mm.
        const TestRecord oneDecade =
            recoveryLineTest(-10, 401.1, {6, 5, 4, 3, 2.5, 2, 1.8, 1.6, 1.4, 1.3, 1.2, 1.1});
        QTest::newRow("one power of ten") << oneDecade << 1;
        QTest::newRow("one power of ten, not kept inside") << oneDecade << 0;
        // Steep: one power of ten of the line is more than the graph is high.
        QTest::newRow("one power of ten, steep, not kept inside")
            << recoveryLineTest(-10, 900, {6, 5, 4, 3, 2.5, 2, 1.8, 1.6, 1.4, 1.3}) << 0;

        TestRecord names = SamplePumpingTest();
        names.SurveyName = QString(200, QChar(u'調'));
        names.BoreholeNo = QStringLiteral("No.") + QString(80, QChar(u'9'));
        QTest::newRow("long names") << names << 1;

        TestRecord rows = SamplePumpingTest();
        rows.RateRowCount = MaxRateRow;
        for (size_t i = 1; i <= MaxRateRow; ++i) {
            rows.RateTime[i] = 2.0f * static_cast<float>(i);
            rows.RateVolume[i] = 10;
        }
        rows.RecRowCount = MaxReading;
        for (size_t i = 1; i <= MaxReading; ++i) {
            rows.RecTime[i] = 0.5f * static_cast<float>(i);
            rows.RecLevel[i] =
                static_cast<float>(3.5 + 2 * std::log10((40 + rows.RecTime[i]) / rows.RecTime[i]));
        }
        QTest::newRow("more rows than the page holds") << rows << 1;

        TestRecord huge = SamplePumpingTest();
        huge.DepthTop = 3.4e30f;
        huge.DepthBottom = 3.4e38f;
        huge.InitialLevel = -3.4e38f;
        huge.RateTime[1] = 3.4e30f;
        huge.RateVolume[2] = 3.4e30f;
        huge.RecTime[2] = 3.4e38f;
        huge.RecLevel[4] = 3.4e38f;
        huge.RecIgnore[4] = 1;
        QTest::newRow("values too long for their columns") << huge << 1;

        // t' from 0.001 to 10^9 minutes: twelve powers of ten.
        QTest::newRow("many powers of ten")
            << straightLineTest(300, -20, {0.001f, 0.01f, 0.1f, 1, 10, 100, 1e4f, 1e6f, 1e9f}) << 1;
    }
    void nothingLeavesItsPlace()
    {
        QFETCH(TestRecord, test);
        QFETCH(int, keep);
        SheetRun run(test, {}, keep, 1, LineWidths{0, 1, 2, 3, 5});
        QVERIFY2(run.outcome.ok, qPrintable(run.outcome.message()));
        const QStringList found = strays(run, 5);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The one-decade graph keeps its scale and the marker spans the whole power of ten on the line's
    // visible part, its label left of the upright leg at the right edge.
    void markerOfAOneDecadeGraph()
    {
        const TestRecord t = recoveryLineTest(-10, 401.1, {6, 5, 4, 3, 2.5, 2, 1.8, 1.6, 1.4, 1.3, 1.2, 1.1});
        SheetRun run(t, {}, 1, 1, LineWidths{0, 1, 2, 3, 5});
        QVERIFY(run.outcome.ok);
        QVERIFY(qAbs(run.analysis.DeltaS - 401.1) < 0.5);
        const GraphScale g = ComputeGraphScale(run.test, run.analysis, 1);
        QCOMPARE(g.DecadeSpan, 1.0f);
        QCOMPARE(g.ResidualScaleMax, 5.0f); // no widening for the marker
        QCOMPARE(g.MarkerStart, 0.0f);
        QCOMPARE(g.MarkerEnd, 1.0f);
        QVERIFY(qAbs(g.MarkerLevelEnd - g.MarkerLevelStart - 4.011) < 0.01);
        const DrawnItem *label = nullptr;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && i.text.startsWith(QStringLiteral("Δs'="))) label = &i;
        QVERIFY(label);
        QVERIFY(qAbs(label->x2 - 149) < 0.01);
    }

    // Rows the tables have no room for are left off and counted in a note; the analysis and the graph
    // take every reading.
    void rowsBeyondThePageAreCounted()
    {
        TestRecord t = SamplePumpingTest();
        t.RateRowCount = 14;
        for (size_t i = 1; i <= 14; ++i) {
            t.RateTime[i] = 2.0f * static_cast<float>(i);
            t.RateVolume[i] = 10;
        }
        t.RecRowCount = 40;
        for (size_t i = 1; i <= 40; ++i) {
            t.RecTime[i] = static_cast<float>(i);
            t.RecLevel[i] = static_cast<float>(3.5 + 2 * std::log10((28 + t.RecTime[i]) / t.RecTime[i]));
        }
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const QList<DrawnItem> &items = run.items();
        QVERIFY(findText(
            items,
            QStringLiteral("注）揚水量の 4 行と回復測定の 10 行は表に入らないため省略（解析には使用）")));
        // Ten intervals, then the total of all fourteen in row 11.
        const DrawnItem *total = findText(items, QStringLiteral("合　計"));
        QVERIFY(total && qAbs(centreY(*total) - (-204.5 + 5 * 11)) < 0.01);
        QVERIFY(findText(items, QStringLiteral("140.000")));
        QCOMPARE(textCount(items, [](const DrawnItem &i) { return i.text == QStringLiteral("～"); }), 10);
        // Thirty readings in the table, forty points on the graph and in the fit.
        QCOMPARE(textCount(items,
                           [](const DrawnItem &i) {
                               return qAbs(i.x2 - (25 + 29.5)) < 0.01 || qAbs(i.x2 - (89 + 29.5)) < 0.01;
                           }),
                 30);
        int circles = 0;
        for (const DrawnItem &i : items)
            circles += i.kind == DrawnItem::Circle;
        QCOMPARE(circles, 40);
        QCOMPARE(run.analysis.UsedPointCount, 40);

        SheetRun fits(SamplePumpingTest());
        QCOMPARE(textCount(fits.items(),
                           [](const DrawnItem &i) { return i.text.contains(QStringLiteral("省略")); }),
                 0);
    }

    // A value too long for its column shows in the plain number form, smaller where it must.
    void hugeValueInItsColumn()
    {
        TestRecord t = SamplePumpingTest();
        t.RecLevel[3] = 3.4e38f;
        t.RecIgnore[3] = 1;
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        const DrawnItem *level = findText(run.items(), QStringLiteral("3.4E+38"));
        QVERIFY(level && qAbs(level->x2 - (25 + 45.5)) < 0.01 && level->x >= 25 + 32.5);
    }

    // Tick labels of many powers of ten: the fives go, then every second power keeps its label; the
    // right edge's label stays, and values below 0.01 are not shown as "0.00".
    void tickLabelsOfManyDecades()
    {
        const TestRecord t = straightLineTest(300, -20, {0.001f, 0.01f, 0.1f, 1, 10, 100, 1e4f, 1e6f, 1e9f});
        SheetRun run(t);
        QVERIFY(run.outcome.ok);
        QStringList labels;
        for (const DrawnItem &i : run.items())
            if (i.kind == DrawnItem::Text && qAbs(i.y - 2) < 1e-9) labels << i.text;
        QVERIFY(labels.contains(QStringLiteral("1E+09")));
        QVERIFY(!labels.contains(QStringLiteral("0.00")));
        QVERIFY(!labels.contains(QStringLiteral("5")));
        QVERIFY(labels.size() >= 4);
    }

    // A few hundred varied sheets: every point inside the graph, the fit line and the marker inside it,
    // every line on the paper, the Δs' label clear of the points, the line and the marker.
    void variedSheetsDrawTheirGraphWell()
    {
        constexpr int sheets = 330;
        int drawn = 0, pointOutside = 0, lineOutside = 0, offPaper = 0, onPoint = 0, onLine = 0, onMarker = 0;
        QStringList examples;
        for (quint32 seed = 1; seed <= sheets; ++seed) {
            int keep = 1;
            const TestRecord t = variedTest(seed, &keep);
            SheetRun run(t, {}, keep, 1, LineWidths{0, 1, 2, 3, 5}, 50);
            if (!run.outcome.ok) continue;
            ++drawn;
            const GraphFaults f = graphFaults(run, 5);
            pointOutside += f.pointOutside;
            lineOutside += f.lineOutside;
            offPaper += f.offPaper;
            onPoint += f.labelOnPoint;
            onLine += f.labelOnLine;
            onMarker += f.labelOnMarker;
            if (!f.why.isEmpty() && examples.size() < 10)
                examples << QStringLiteral("sheet %1: ").arg(seed) + f.why.first();
        }
        qInfo("%d of %d sheets drawn; points outside %d, line or marker outside %d, off the paper %d; "
              "label on points %d, on the line %d, on the marker %d",
              drawn, sheets, pointOutside, lineOutside, offPaper, onPoint, onLine, onMarker);
        QVERIFY(drawn > sheets * 9 / 10);
        QVERIFY2(pointOutside + lineOutside + offPaper + onPoint + onLine + onMarker == 0,
                 qPrintable(examples.join(u'\n')));
    }

    // A line clipped to the graph: one inside stays exactly as it was, one across an edge ends on it, one
    // outside is gone.
    void clipToTheGraph_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QLineF>("clipped");
        QTest::newRow("inside") << QLineF(0.1, -0.3, 149.7, -99.9) << true << QLineF(0.1, -0.3, 149.7, -99.9);
        QTest::newRow("out through the top") << QLineF(0, -50, 100, -150) << true << QLineF(0, -50, 50, -100);
        QTest::newRow("from left of the paper")
            << QLineF(-2000, 0, 150, -100) << true << QLineF(0, -100.0 * 2000 / 2150, 150, -100);
        QTest::newRow("above the graph") << QLineF(-10, -160, 160, -120) << false << QLineF();
        QTest::newRow("along the bottom edge") << QLineF(-10, 0, 200, 0) << true << QLineF(0, 0, 150, 0);
    }
    void clipToTheGraph()
    {
        QFETCH(QLineF, line);
        QFETCH(bool, shown);
        QFETCH(QLineF, clipped);
        const auto result = ClipToBox(line, QRectF(0, -100, 150, 100));
        QCOMPARE(result.has_value(), shown);
        if (!shown) return;
        QVERIFY2(qAbs(result->x1() - clipped.x1()) < 1e-9 && qAbs(result->y1() - clipped.y1()) < 1e-9 &&
                     qAbs(result->x2() - clipped.x2()) < 1e-9 && qAbs(result->y2() - clipped.y2()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(result->x1())
                                .arg(result->y1())
                                .arg(result->x2())
                                .arg(result->y2())));
    }

    void halfScaleIsTheSameLayoutAtHalfSize()
    {
        SheetRun full(SamplePumpingTest());
        SheetRun half(SamplePumpingTest(), {}, 1, 0.5f);
        QVERIFY(full.outcome.ok && half.outcome.ok);
        QCOMPARE(half.items().size(), full.items().size());
        for (qsizetype i = 0; i < full.items().size(); ++i) {
            const DrawnItem &f = full.items()[i];
            const DrawnItem &h = half.items()[i];
            QCOMPARE(h.text, f.text);
            QVERIFY(qAbs(h.fontSize - f.fontSize / 2) < 1e-6);
            if (f.kind != DrawnItem::Text) {
                QVERIFY(qAbs(h.x - f.x / 2) < 1e-6 && qAbs(h.y2 - f.y2 / 2) < 1e-6);
            } else {
                QVERIFY2(qAbs(h.x - f.x / 2) < 0.3 && qAbs(h.y - f.y / 2) < 0.3, qPrintable(f.text));
            }
        }
    }

    void framePens()
    {
        SheetRun run(SamplePumpingTest(), {}, 1, 1, LineWidths{0, 1, 2, 3, 4});
        int outer = 0, dotted = 0;
        for (const DrawnItem &i : run.items()) {
            if (i.kind != DrawnItem::Line) continue;
            if (i.drawWidth == 3) ++outer;
            if (i.drawStyle == DrawingSurface::Dotted) {
                ++dotted;
                QCOMPARE(i.drawWidth, 1);
            }
        }
        QCOMPARE(outer, 4);
        QCOMPARE(dotted, 14);
    }

    // Widths and colours as a settings file may hold them: a pen is at least one pixel and at most
    // half a millimetre wide, and a colour number outside the palette draws black.
    void printedPensAndColoursFromTheSettings_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("colours");
        QTest::addColumn<QList<int>>("pens");
        QTest::addColumn<QList<QColor>>("drawn");
        const QColor black(Qt::black);
        QTest::newRow("usable") << QList<int>{1, 2, 3, 4} << QList<int>{9, 12, 2} << QList<int>{1, 2, 3, 4}
                                << QList<QColor>{QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)};
        QTest::newRow("zero and negative widths, colours out of range")
            << QList<int>{0, -2, -32768, 0} << QList<int>{16, -1, 32767} << QList<int>{1, 1, 1, 1}
            << QList<QColor>{black, black, black};
        QTest::newRow("widths far beyond the page: the widest usable pen")
            << QList<int>{32767, 13, 12, 1000} << QList<int>{9, 12, 2} << QList<int>{12, 12, 12, 12}
            << QList<QColor>{QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)};
    }
    void printedPensAndColoursFromTheSettings()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, colours);
        QFETCH(QList<int>, pens);
        QFETCH(QList<QColor>, drawn);
        TestRecord test = SamplePumpingTest();
        AnalysisResult analysis;
        AppSettings settings;
        for (int i = 1; i <= 4; ++i)
            settings.LineWidth[static_cast<size_t>(i)] = static_cast<int16_t>(widths[i - 1]);
        for (int i = 1; i <= 3; ++i)
            settings.GraphColor[static_cast<size_t>(i)] = static_cast<int16_t>(colours[i - 1]);
        const LineWidths inUse = PrintLineWidths(settings);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(int(inUse[static_cast<size_t>(i)]), pens[i - 1]);

        ImageSurface surface(QSizeF(A4WidthMm, A4HeightMm), 150);
        surface.setRecording(true);
        DeriveFromRecord(test, analysis);
        QVERIFY(DrawDataSheet({surface, test, analysis, settings, QString(), 1, inUse}).ok);
        const DrawnItem *frame = nullptr, *point = nullptr, *fitted = nullptr;
        for (const DrawnItem &i : surface.recorded()) {
            QVERIFY(i.drawWidth >= 1);
            if (i.kind == DrawnItem::Box && !frame) frame = &i;
            if (i.kind == DrawnItem::Circle && !point) point = &i;
            if (i.kind == DrawnItem::Line && i.drawStyle == DrawingSurface::DashDot) fitted = &i;
        }
        QVERIFY(frame && point && fitted);
        QCOMPARE(frame->drawWidth, pens[1]);
        QCOMPARE(frame->color, drawn[0]);
        QCOMPARE(point->drawWidth, pens[1]);
        QCOMPARE(point->color, drawn[1]);
        QCOMPARE(fitted->color, drawn[2]);
    }
};

QTEST_MAIN(TestDataSheet)
#include "tst_datasheet.moc"
