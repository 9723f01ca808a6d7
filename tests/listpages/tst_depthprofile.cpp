// SPDX-License-Identifier: GPL-3.0-or-later
// k against depth for each borehole: the tests of a selection grouped by borehole, and the page drawn
// on the recording surface, every bar checked against the axes the page itself draws.
#include "core/session.h"
#include "core/textfile.h"
#include "list/depthprofile.h"
#include "list/depthprofilepage.h"
#include "list/evaluation.h"
#include "list/listselection.h"
#include "sheet/drawingsurface.h"
#include "tests/list/fixtures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

using namespace ListFixtures;
using namespace ProfilePage;

namespace {

const double NaN = std::nan("");

ProfileTest tested(float top, float bottom, double k, double kLow, double kHigh, float level)
{
    ProfileTest t;
    t.fileName = QStringLiteral("BH-7-00.HYT");
    t.top = top;
    t.bottom = bottom;
    t.analysable = true;
    t.k = k;
    t.kLow = kLow;
    t.kHigh = kHigh;
    t.recoveredLevel = level;
    return t;
}

// Four tests of one borehole: two with an interval, one without an upper bound, one that cannot be
// analysed; three layers; water levels at 1.8, 1.9 and 2.6 m and one off the depth scale.
BoreholeProfile boreholeSeven()
{
    BoreholeProfile p;
    p.borehole = QStringLiteral("BH-7");
    p.survey = QStringLiteral("深度分布の試験調査");
    p.tests.push_back(tested(2.0f, 4.0f, 3.2e-4, 2.5e-4, 4.1e-4, 1.8f));
    p.tests.push_back(tested(6.0f, 8.5f, 4.5e-6, 3.0e-6, NaN, 1.9f));
    ProfileTest failed = tested(10.0f, 11.0f, NaN, NaN, NaN, 2.6f);
    failed.analysable = false;
    failed.reason = QStringLiteral("解析不能: 読みが足りません");
    p.tests.push_back(failed);
    p.tests.push_back(tested(12.0f, 15.0f, 1.1e-5, 0.9e-5, 1.4e-5, 20.0f));
    p.hasStrata = true;
    const std::pair<float, const char *> layers[] = {{3.0f, "粘性土"}, {9.0f, "砂質土"}, {14.0f, "礫混り土"}};
    for (size_t i = 0; i < 3; ++i) {
        p.strata.StratumDepth[i] = layers[i].first;
        p.strata.StratumName[i] = QString::fromUtf8(layers[i].second);
    }
    return p;
}

// The page on an image of A4 at 100 dpi in millimetres of the paper, every item recorded.
QList<DrawnItem> drawn(const BoreholeProfile &p, const QString &pageText = QStringLiteral("(1/1)"))
{
    ImageSurface surface(QSizeF(A4WidthMm, A4HeightMm), 100);
    surface.ScaleMode(MillimetreUnits);
    surface.setRecording(true);
    DrawDepthProfilePage(surface, p, pageText, QStringLiteral("Hytrace"));
    return surface.recorded();
}

bool near(double a, double b, double tolerance = 0.02)
{
    return std::fabs(a - b) <= tolerance;
}

// The scales as the page draws them: the solid vertical lines over the plot's height are the decades,
// whose exponents are the texts above them; the depth labels left of the depth axis give the depths.
struct ReadAxes
{
    std::map<int, double> decadeX;   // exponent -> x
    std::map<double, double> depthY; // depth -> y

    double x(double k) const
    {
        const int e = static_cast<int>(std::floor(std::log10(k)));
        const double x0 = decadeX.at(e), x1 = decadeX.at(e + 1);
        return x0 + (std::log10(k) - e) * (x1 - x0);
    }
    double y(double depth) const
    {
        auto hi = depthY.lower_bound(depth);
        if (hi->first == depth) return hi->second;
        auto lo = std::prev(hi);
        return lo->second + (depth - lo->first) / (hi->first - lo->first) * (hi->second - lo->second);
    }
};

ReadAxes readAxes(const QList<DrawnItem> &items)
{
    ReadAxes axes;
    QList<double> decadeLines;
    for (const DrawnItem &i : items) {
        if (i.kind == DrawnItem::Line && i.drawStyle == 0 && i.x == i.x2 && near(i.y, PlotTop) &&
            near(i.y2, PlotBottom) && i.x > PlotLeft - 0.01 && i.x < PlotRight + 0.01)
            decadeLines << i.x;
        // A depth label ends 2 mm left of the depth axis.
        if (i.kind == DrawnItem::Text && near(i.x2, DepthAxisX - 2, 0.05) && i.y > PlotTop - 5)
            axes.depthY[i.text.toDouble()] = (i.y + i.y2) / 2;
    }
    for (const DrawnItem &i : items) {
        bool number = false;
        const int e = i.text.toInt(&number);
        // The exponent of "10", raised above the plot.
        if (i.kind != DrawnItem::Text || !number || e >= 0 || i.y2 > PlotTop || i.y < PlotTop - 8) continue;
        double best = INFINITY;
        for (double x : decadeLines)
            if (std::fabs(x - i.x) < std::fabs(best - i.x)) best = x;
        axes.decadeX[e] = best;
    }
    return axes;
}

QList<DrawnItem> bars(const QList<DrawnItem> &items)
{
    QList<DrawnItem> found;
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Box && near(i.x2 - i.x, 1.6) && i.y2 <= PlotBottom + 0.01) found << i;
    return found;
}

const DrawnItem *textItem(const QList<DrawnItem> &items, const QString &text)
{
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Text && i.text == text) return &i;
    return nullptr;
}

void writeTest(const QString &path, const TestRecord &record)
{
    QString error;
    QVERIFY2(WriteTestFile(path, record, &error), qPrintable(error));
}

} // namespace

class TestDepthProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void collectsTheTestsOfEachBorehole();
    void axesCoverTheData();
    void barsStandAtTheirDepthAndK();
    void strataBesideTheDepthAxis();
    void testsWithoutKAndWaterLevels();
    void nothingOutsideTheFrame();
    void onePagePerBorehole();
};

void TestDepthProfile::collectsTheTestsOfEachBorehole()
{
    QTemporaryDir data, app;
    TestRecord first = pumpingTest(); // No.1, 10.00 to 12.00 m
    writeTest(data.filePath(QStringLiteral("A-00.HYT")), first);
    TestRecord other = pumpingTest();
    other.BoreholeNo = QStringLiteral("No.2");
    other.DepthTop = 2;
    other.DepthBottom = 4;
    writeTest(data.filePath(QStringLiteral("A-01.HYT")), other);
    TestRecord marked = pumpingTest();
    marked.FitPoints = AnalysisImpossible;
    marked.DepthTop = 5;
    marked.DepthBottom = 6;
    writeTest(data.filePath(QStringLiteral("A-03.HYT")), marked);
    // The second row: the same borehole with blanks about its number, and a test with more fit points
    // than readings, and no stratum file.
    TestRecord deeper = pumpingTest();
    deeper.BoreholeNo = QStringLiteral(" No.1 ");
    deeper.SurveyName = QStringLiteral("別の調査");
    deeper.DepthTop = 14;
    deeper.DepthBottom = 16;
    writeTest(data.filePath(QStringLiteral("C-00.HYT")), deeper);
    TestRecord few = pumpingTest();
    few.FitPoints = 10;
    writeTest(data.filePath(QStringLiteral("C-01.HYT")), few);
    QVERIFY(WriteCp932File(data.filePath(QStringLiteral("A.CLM")),
                           QStringLiteral("3,\"粘性土\"\r\n12.5,\"砂質土\"\r\n")));

    Session session;
    session.AppFolder = app.path();
    StrataState strata;
    ListState list;
    ListBoxes boxes;
    boxes.title = QStringLiteral("表題");
    boxes.rows[0] = {data.path(), QStringLiteral("A-"), data.filePath(QStringLiteral("A.CLM"))};
    boxes.rows[1] = {data.path(), QStringLiteral("C-"), QString()};
    ListRun run{session, strata, list, boxes, true, {}, {}, {}, {}};
    const std::vector<BoreholeProfile> profiles = CollectDepthProfiles(run);

    // The selection is kept as by the list; boreholes in the order of their first test.
    QVERIFY(QFileInfo::exists(ListSelectionFilePath(session.AppFolder)));
    QCOMPARE(profiles.size(), size_t(2));
    const BoreholeProfile &one = profiles[0];
    QCOMPARE(one.borehole, QStringLiteral("No.1"));
    QCOMPARE(one.survey, QStringLiteral("試験調査"));
    QCOMPARE(profiles[1].borehole, QStringLiteral("No.2"));
    QCOMPARE(profiles[1].tests.size(), size_t(1));
    QCOMPARE(profiles[1].tests[0].top, 2.0f);
    QCOMPARE(one.tests.size(), size_t(4));
    QCOMPARE(one.tests[0].fileName, QStringLiteral("A-00.HYT"));
    QCOMPARE(one.tests[2].fileName, QStringLiteral("C-00.HYT"));
    QCOMPARE(one.tests[2].top, 14.0f);

    // k and its interval as the list and the analysis give them (1.17E-04, from 1.10E-04 to 1.25E-04).
    const ProfileTest &k = one.tests[0];
    QVERIFY(k.analysable);
    QVERIFY(std::fabs(k.k - 1.1677e-4) < 1e-8);
    QVERIFY(std::fabs(k.kLow - 1.0984e-4) < 1e-8);
    QVERIFY(std::fabs(k.kHigh - 1.2465e-4) < 1e-8);
    QCOMPARE(k.recoveredLevel, 4.56f);

    // Without k: why, in words.
    QVERIFY(!one.tests[1].analysable);
    QCOMPARE(one.tests[1].reason, QStringLiteral("解析不能 (解析不能の指定あり)"));
    QVERIFY(!one.tests[3].analysable);
    QVERIFY2(one.tests[3].reason.startsWith(
                 QStringLiteral("解析不能: 解析に使用する回復水位の読みが近似点数より少なく")),
             qPrintable(one.tests[3].reason));

    // The strata of the row that names the file; both boreholes' first tests stand in that row.
    QVERIFY(one.hasStrata);
    QCOMPARE(one.strata.StratumName[1], QStringLiteral("砂質土"));
    QCOMPARE(one.strata.StratumDepth[1], 12.5f);
    QVERIFY(profiles[1].hasStrata);
}

void TestDepthProfile::axesCoverTheData()
{
    // k from 3.0E-06 (a lower bound) to 4.1E-04 (an upper bound): the decades -6 to -3; the deepest
    // bottom 15 m in steps of 2 m: 16 m.
    const ProfileAxes axes = ProfileAxesOf(boreholeSeven());
    QCOMPARE(axes.firstDecade, -6);
    QCOMPARE(axes.lastDecade, -3);
    QCOMPARE(axes.depthStep, 2.0);
    QCOMPARE(axes.depthBottom, 16.0);
    // One k alone still spans a decade; a k of exactly a power of ten the decade below it too, so that
    // its bar stands inside the plot.
    BoreholeProfile one;
    one.tests.push_back(tested(1, 2, 2e-4, NaN, NaN, 0.5f));
    const ProfileAxes single = ProfileAxesOf(one);
    QCOMPARE(single.firstDecade, -4);
    QCOMPARE(single.lastDecade, -3);
    one.tests[0].k = 1e-4;
    QCOMPARE(ProfileAxesOf(one).firstDecade, -5);
    QCOMPARE(ProfileAxesOf(one).lastDecade, -3);
    QCOMPARE(single.depthStep, 0.5);
    QCOMPARE(single.depthBottom, 2.0);
    // A lower bound far below k widens the axis by two decades at most.
    one.tests[0].k = 2e-4;
    one.tests[0].kLow = 1e-12;
    QCOMPARE(ProfileAxesOf(one).firstDecade, -6);
}

void TestDepthProfile::barsStandAtTheirDepthAndK()
{
    const BoreholeProfile p = boreholeSeven();
    const QList<DrawnItem> items = drawn(p);
    const ReadAxes axes = readAxes(items);
    QCOMPARE(axes.decadeX.size(), size_t(4)); // 10^-6 .. 10^-3
    QCOMPARE(axes.depthY.size(), size_t(9));  // 0, 2, .. 16
    QVERIFY(near(axes.depthY.at(0), PlotTop, 0.3));
    QVERIFY(near(axes.depthY.at(16), PlotBottom, 0.3));

    const QList<DrawnItem> found = bars(items);
    QCOMPARE(found.size(), 3);
    for (const ProfileTest &t : p.tests) {
        if (!t.analysable) continue;
        const double x = axes.x(t.k);
        const auto bar = std::find_if(found.begin(), found.end(),
                                      [&](const DrawnItem &b) { return near((b.x + b.x2) / 2, x, 0.05); });
        QVERIFY2(bar != found.end(), qPrintable(QString::number(t.k)));
        // The depth labels stand centred on their ticks: their centres give the depth to a tenth of a mm.
        QVERIFY(near(bar->y, axes.y(t.top), 0.15));
        QVERIFY(near(bar->y2, axes.y(t.bottom), 0.15));

        // The whisker across the bar's middle from k_low to k_high, or to the axis's end.
        const double middle = (bar->y + bar->y2) / 2;
        const double right = std::isnan(t.kHigh) ? PlotRight : axes.x(t.kHigh);
        const bool whisker = std::any_of(items.begin(), items.end(), [&](const DrawnItem &i) {
            return i.kind == DrawnItem::Line && near(i.y, middle) && near(i.y2, middle) &&
                   near(i.x, axes.x(t.kLow), 0.05) && near(i.x2, right, 0.05);
        });
        QVERIFY2(whisker, qPrintable(QString::number(t.k)));
    }
    // The k beside its bar, as the list writes it.
    QVERIFY(textItem(items, QStringLiteral("3.20×10")));
    QVERIFY(textItem(items, QStringLiteral("4.50×10")));
}

void TestDepthProfile::strataBesideTheDepthAxis()
{
    const QList<DrawnItem> items = drawn(boreholeSeven());
    const ReadAxes axes = readAxes(items);
    const struct
    {
        const char *name;
        double top, bottom;
        const char *begins;
    } layers[] = {{"粘性土", 0, 3, "0.00"}, {"砂質土", 3, 9, "3.00"}, {"礫混り土", 9, 14, "9.00"}};
    for (const auto &l : layers) {
        const DrawnItem *name = textItem(items, QString::fromUtf8(l.name));
        QVERIFY2(name, l.name);
        QVERIFY(name->x >= DepthAxisX && name->x2 <= PlotLeft);
        QVERIFY(name->y >= axes.y(l.top) && name->y2 <= axes.y(l.bottom));
        const DrawnItem *begins = textItem(items, QLatin1String(l.begins));
        QVERIFY2(begins, l.begins);
        QVERIFY(begins->x >= DepthAxisX && begins->x2 <= PlotLeft);
        QVERIFY(near(begins->y, axes.y(l.top), 0.5));
        // The boundary under the layer across the column.
        const bool boundary = std::any_of(items.begin(), items.end(), [&](const DrawnItem &i) {
            return i.kind == DrawnItem::Line && near(i.x, DepthAxisX) && near(i.x2, PlotLeft) &&
                   near(i.y, axes.y(l.bottom), 0.15) && i.y == i.y2;
        });
        QVERIFY2(boundary, l.name);
    }
    // A borehole without a stratum file says so in its column.
    BoreholeProfile bare = boreholeSeven();
    bare.hasStrata = false;
    const QList<DrawnItem> without = drawn(bare);
    QVERIFY(textItem(without, QStringLiteral("(地層区分なし)")));
    QVERIFY(!textItem(without, QStringLiteral("砂質土")));
}

void TestDepthProfile::testsWithoutKAndWaterLevels()
{
    const QList<DrawnItem> items = drawn(boreholeSeven());
    const ReadAxes axes = readAxes(items);
    const DrawnItem *reason = textItem(items, QStringLiteral("解析不能: 読みが足りません"));
    QVERIFY(reason);
    QVERIFY(near((reason->y + reason->y2) / 2, axes.y(10.5), 0.3));
    QVERIFY(reason->x > PlotLeft && reason->x2 < PlotRight);

    // Marks stand on their point in the level column: 1.8 and 1.9 m share one (their marks would
    // overlap) with "2" beside it, 2.6 m has its own, 20 m is off the scale and counted.
    QList<double> points;
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Line && i.x > LevelLeft && i.x2 < LevelRight && i.y < i.y2 - 1 &&
            i.y2 < PlotBottom)
            points << i.y2; // the right edge of a triangle runs down to its point
    QCOMPARE(points.size(), 2);
    QVERIFY(near(points[0], axes.y(1.85), 0.15));
    QVERIFY(near(points[1], axes.y(2.6), 0.15));
    const bool count = std::any_of(items.begin(), items.end(), [&](const DrawnItem &i) {
        return i.kind == DrawnItem::Text && i.text == u"2" && i.x > LevelLeft && i.x2 < LevelRight &&
               near((i.y + i.y2) / 2, axes.y(1.85) - 1, 0.3);
    });
    QVERIFY(count);
    QVERIFY(textItem(items, QStringLiteral("深度の目盛に入らない回復水位 1 件は示していません。")));
}

void TestDepthProfile::nothingOutsideTheFrame()
{
    // A long survey name and reason, a stratum name too wide for its column, a k at either end of its
    // decades: everything stays inside the page's frame, the bars and whiskers inside the plot.
    BoreholeProfile p = boreholeSeven();
    p.survey = QString(60, u'調');
    p.tests[2].reason = QStringLiteral("解析不能: ") + QString(80, u'理');
    p.strata.StratumName[1] = QStringLiteral("玉石混じり砂礫（非常に締まった）");
    p.tests.push_back(tested(0.0f, 0.5f, 9.9e-4, 9.0e-4, 9.99e-4, 0.0f));
    for (const QString &pageText : {QStringLiteral("(1/1)"), QStringLiteral("(12/12)")}) {
        const QList<DrawnItem> items = drawn(p, pageText);
        QVERIFY(items.size() > 100);
        for (const DrawnItem &i : items) {
            const double right = i.kind == DrawnItem::Circle ? i.x + i.x2 : std::max(i.x, i.x2);
            const double bottom = std::max(i.y, i.y2);
            QVERIFY2(std::min(i.x, i.x2) >= FrameLeft - 0.01 && right <= FrameRight + 0.01 &&
                         std::min(i.y, i.y2) >= FrameTop - 0.01 && bottom <= FrameBottom + 0.01,
                     qPrintable(QStringLiteral("%1 at %2, %3 - %4, %5")
                                    .arg(i.text)
                                    .arg(i.x)
                                    .arg(i.y)
                                    .arg(i.x2)
                                    .arg(i.y2)));
        }
        for (const DrawnItem &b : bars(items))
            QVERIFY(b.x >= PlotLeft && b.x2 <= PlotRight && b.y >= PlotTop && b.y2 <= PlotBottom);
        // The texts inside the plot stay inside it.
        for (const DrawnItem &i : items)
            if (i.kind == DrawnItem::Text && i.x > PlotLeft && i.x < PlotRight && i.y > PlotTop &&
                i.y < PlotBottom)
                QVERIFY2(i.x2 <= PlotRight && i.y2 <= PlotBottom, qPrintable(i.text));
    }
}

void TestDepthProfile::onePagePerBorehole()
{
    BoreholeProfile second = boreholeSeven();
    second.borehole = QStringLiteral("BH-8");
    const std::vector<BoreholeProfile> profiles{boreholeSeven(), second};

    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    PdfSurface pdf(&buffer, 300);
    pdf.setRecording(true);
    QCOMPARE(PrintDepthProfiles(pdf, profiles, QStringLiteral("Hytrace")), 2);
    QVERIFY(pdf.finish());
    QCOMPARE(pdf.pagesEnded(), 2);
    QVERIFY(bytes.startsWith("%PDF"));
    // Each page its title, its page text and its borehole.
    QStringList seen;
    for (const DrawnItem &i : pdf.recorded())
        if (i.text.startsWith(u'(') && i.text.endsWith(u')') && i.text.contains(u'/'))
            seen << i.text;
        else if (i.text.contains(QStringLiteral("地点番号")))
            seen << i.text.section(QStringLiteral("地点番号　"), 1);
        else if (i.text == ProfileTitle)
            seen << i.text;
    QCOMPARE(seen, (QStringList{"(1/2)", ProfileTitle, "BH-7", "(2/2)", ProfileTitle, "BH-8"}));
    QCOMPARE(ProfileDocName(second, QStringLiteral("(2/2)")),
             QStringLiteral("透水係数の深度分布 BH-8 (2/2)"));
}

QTEST_MAIN(TestDepthProfile)
#include "tst_depthprofile.moc"
