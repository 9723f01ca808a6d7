// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of one printed result list page, measured with a simple fixed-pitch face.
#include "list/listpages.h"

#include <QTest>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

// Full-width characters one em wide, the others half an em.
class FixedPitch : public ListPageMeasure
{
public:
    double textWidth(const QString &, double points, const QString &text) override
    {
        double ems = 0;
        for (QChar c : text)
            ems += c.unicode() < 0x100 ? 0.5 : 1;
        return ems * points * MmPerPoint;
    }
    double textHeight(const QString &, double points, const QString &) override
    {
        return points * MmPerPoint;
    }
};

ListState listOf(int lines)
{
    ListState list;
    list.ListTitle = "表　　簡易揚水試験結果一覧";
    list.LineCount = lines;
    for (int l = 0; l < lines; ++l) {
        ListLine &line = list.Lines[static_cast<size_t>(l)];
        line[ColBorehole] = QStringLiteral("B%1").arg(l);
        line[ColDepthTop] = "  3.00～";
        line[ColDepthBottom] = "  5.00";
        line[ColRate] = l % 2 ? "  (1.500)" : "   1.500 ";
        line[ColKMantissa] = "1.23×10";
        line[ColKExponent] = "-4";
        line[ColStableLevel] = "  4.50";
        line[ColRecoveryLevel] = "  2.50";
        line[ColStratum] = "砂質土";
    }
    return list;
}

QList<DrawnItem> layout(int lines, int pagesForward, ListState *used = nullptr, int16_t perMetre = 0)
{
    const ListState list = listOf(lines);
    ListPageState s;
    StartListPages(s, lines);
    for (int i = 0; i < pagesForward; ++i)
        NextListPage(s, lines);
    s.ListFrameWidth = 2;
    if (used) *used = list;
    FixedPitch m;
    return LayoutListPage(s, list, perMetre, "所有者ABC", m);
}

// The first page of a list of at most one page, without an owner line.
QList<DrawnItem> onePage(const ListState &list)
{
    ListPageState s;
    StartListPages(s, list.LineCount);
    FixedPitch m;
    return LayoutListPage(s, list, 0, QString(), m);
}

QList<DrawnItem> ofKind(const QList<DrawnItem> &items, DrawnItem::Kind kind)
{
    QList<DrawnItem> out;
    for (const DrawnItem &i : items)
        if (i.kind == kind) out << i;
    return out;
}

// Texts inside the table's rows (below the header band, right of the left edge).
QStringList rowTexts(const QList<DrawnItem> &items)
{
    QStringList out;
    for (const DrawnItem &i : ofKind(items, DrawnItem::Text))
        if (i.y > ListHeaderHeight && i.x >= 0) out << i.text;
    return out;
}

const DrawnItem *textItem(const QList<DrawnItem> &items, const QString &text)
{
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Text && i.text == text) return &i;
    return nullptr;
}

} // namespace

class TestListPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void frameAndRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("forward");
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<QStringList>("boreholes");
        QTest::newRow("empty") << 0 << 0 << "(1/0)" << 10.0 << QStringList();
        QTest::newRow("38 lines") << 38 << 0 << "(1/1)" << 238.0 << QStringList({"B0", "B37"});
        QTest::newRow("39 lines, page 2") << 39 << 1 << "(2/2)" << 238.0 << QStringList({"B38", "B38"});
        QTest::newRow("200 lines, page 6") << 200 << 5 << "(6/6)" << 238.0 << QStringList({"B190", "B199"});
    }
    void frameAndRows()
    {
        QFETCH(int, lines);
        QFETCH(int, forward);
        QFETCH(QString, pageText);
        QFETCH(double, bottom);
        QFETCH(QStringList, boreholes);
        const QList<DrawnItem> items = layout(lines, forward);

        const DrawnItem *page = textItem(items, pageText);
        QVERIFY(page);
        QCOMPARE(page->x, -25.0 + ListEdgeClearance);
        QCOMPARE(page->y, -30.0 + ListEdgeClearance);
        const DrawnItem *title = textItem(items, "表　　簡易揚水試験結果一覧");
        QVERIFY(title);
        QCOMPARE(title->y, -5.0);
        QCOMPARE(title->x + FixedPitch().textWidth(ListFace, 10, title->text) / 2, 85.0);

        const QList<DrawnItem> boxes = ofKind(items, DrawnItem::Box);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].x2, 170.0);
        QCOMPARE(boxes[0].y2, bottom);
        QCOMPARE(boxes[0].drawWidth, 2);

        const QList<DrawnItem> lineItems = ofKind(items, DrawnItem::Line);
        int inner = 0, vertical = 0;
        for (const DrawnItem &l : lineItems) {
            if (l.y == l.y2 && l.y == ListHeaderHeight) {
                QCOMPARE(l.drawWidth, 2);
            } else if (l.y == l.y2) {
                ++inner;
                QCOMPARE(l.drawWidth, 1);
            } else {
                ++vertical;
                QCOMPARE(l.y2, bottom);
            }
        }
        QCOMPARE(inner, std::max(0, ListRowsOnPage(lines) - 1));
        QCOMPARE(vertical, 6);

        // Rows past the end of the list stay empty: the filled rows are the only texts in the table.
        const QStringList texts = rowTexts(items);
        const int filled = std::min(LinesPerPage, lines - forward * LinesPerPage);
        QCOMPARE(texts.size(), std::max(0, filled) * 8); // the two depths print as one text
        if (!boreholes.isEmpty()) {
            QCOMPARE(texts.first(), boreholes.first());
            QCOMPARE(texts[texts.size() - 8], boreholes.last());
        }
    }

    void headerTexts_data()
    {
        QTest::addColumn<int>("perMetre");
        QTest::addColumn<QString>("rateUnit");
        QTest::newRow("per minute") << 0 << "Q(l/min)";
        QTest::newRow("per metre") << 1 << "Q(l/min/m)";
    }
    void headerTexts()
    {
        QFETCH(int, perMetre);
        QFETCH(QString, rateUnit);
        const QList<DrawnItem> items = layout(0, 0, nullptr, static_cast<int16_t>(perMetre));
        const double halfA = 10 * MmPerPoint / 2;
        FixedPitch m;
        const QList<std::tuple<QString, double, double, double>> headers = {
            {"孔　番", 0, 20, 3},     {"試験深度", 20, 48, 3},     {"揚(注)水量", 48, 68, 3},
            {rateUnit, 48, 68, 7},    {"透水係数", 68, 90, 7 - 4}, {"k(cm/sec)", 68, 90, 7},
            {"平衡水位", 90, 106, 3}, {"回復水位", 106, 122, 3},   {"地層区分", 122, 170, 3}};
        for (const auto &[text, left, right, centreY] : headers) {
            const DrawnItem *t = textItem(items, text);
            QVERIFY2(t, qPrintable(text));
            QCOMPARE(t->x, (left + right - m.textWidth(ListFace, 10, text)) / 2);
            QCOMPARE(t->y, centreY - halfA);
        }
        int metres = 0;
        for (const DrawnItem &i : items)
            metres += i.text == "(GL-m)";
        QCOMPARE(metres, 3);
    }

    void rowAlignment()
    {
        const QList<DrawnItem> items = layout(2, 0);
        FixedPitch m;
        auto w = [&](const QString &t, double pt = 10) { return m.textWidth(ListFace, pt, t); };
        const double top = 10 + (6 - 10 * MmPerPoint) / 2 + 6; // row 2 (line 1)
        auto at = [&](const QString &text) {
            for (const DrawnItem &i : items)
                if (i.kind == DrawnItem::Text && i.text == text && qFuzzyCompare(i.y, top)) return i;
            return DrawnItem{};
        };
        QCOMPARE(at("B1").x, 10 - w("B1") / 2);
        QCOMPARE(at("  3.00～  5.00").x + w("  3.00～  5.00"), 46.0);
        QCOMPARE(at("  (1.500)").x + w("  (1.500)"), 65.0);
        const DrawnItem mantissa = at("1.23×10");
        QCOMPARE(mantissa.x, (158 - w("1.23×10+")) / 2);
        const DrawnItem exponent = at("-4");
        QCOMPARE(exponent.fontSize, 6.0);
        QCOMPARE(exponent.x, mantissa.x + w("1.23×10"));
        QCOMPARE(at("  4.50").x + w("  4.50"), 103.0);
        QCOMPARE(at("  2.50").x + w("  2.50"), 119.0);
        QCOMPARE(at("砂質土").x, 124.0);
        QCOMPARE(at("砂質土").fontSize, 10.0);
    }

    // Stratum texts shrink to 45 mm (124 to 1 mm before the frame); one too wide even at 6 points is cut
    // there with "…".
    void stratumShrinksToFit_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("shown");
        // 12 full-width characters at 10 points are 42.3 mm, 13 are 45.9 mm.
        QTest::newRow("12 fit at 10") << 12 << 10.0 << 12;
        QTest::newRow("13 at 9.5") << 13 << 9.5 << 13;
        QTest::newRow("19 at 6.5") << 19 << 6.5 << 19;
        QTest::newRow("21 at 6") << 21 << 6.0 << 21;
        QTest::newRow("40 at 6, cut") << 40 << 6.0 << 20;
    }
    void stratumShrinksToFit()
    {
        QFETCH(int, chars);
        QFETCH(double, points);
        QFETCH(int, shown);
        ListState list = listOf(1);
        list.Lines[0][ColStratum] = QString(chars, QChar(0x7802));
        ListPageState s;
        StartListPages(s, 1);
        FixedPitch m;
        const QList<DrawnItem> items = LayoutListPage(s, list, 0, QString(), m);
        const DrawnItem *t = nullptr;
        for (const DrawnItem &i : items)
            if (i.kind == DrawnItem::Text && i.x == 124.0) t = &i;
        QVERIFY(t);
        QCOMPARE(t->fontSize, points);
        const QString text = shown == chars ? QString(chars, QChar(0x7802))
                                            : QString(shown, QChar(0x7802)) + QStringLiteral("…");
        QCOMPARE(t->text, text);
        QVERIFY(m.textWidth(ListFace, t->fontSize, t->text) <= StratumColumnWidthMm);
    }

    // Every row text stays between its column's lines: a long borehole number shrinks and is cut, a
    // value too long for its column shrinks and drops its leading blanks.
    void rowTextsStayInTheirColumns()
    {
        ListState list = listOf(1);
        ListLine &line = list.Lines[0];
        line[ColBorehole] = QStringLiteral("No.") + QString(60, QChar(u'9'));
        line[ColDepthTop] = QStringLiteral("  340000000000000000000.00～");
        line[ColRate] = QStringLiteral("  3400000000000.000 ");
        line[ColStableLevel] = QStringLiteral("  123456789.00");
        line[ColRecoveryLevel] = QStringLiteral("  2.50");
        ListPageState s;
        StartListPages(s, 1);
        FixedPitch m;
        const QList<DrawnItem> items = LayoutListPage(s, list, 0, QString(), m);
        const double columns[] = {0, 20, 48, 68, 90, 106, 122, 170};
        int inRow = 0;
        for (const DrawnItem &i : items) {
            if (i.kind != DrawnItem::Text || i.y < ListHeaderHeight || i.fontName != ListFace) continue;
            ++inRow;
            const double right = i.x + m.textWidth(i.fontName, i.fontSize, i.text);
            // The column the text starts in holds it whole (depth spans the two depth columns).
            int c = 0;
            while (c < 6 && i.x >= columns[c + 1])
                ++c;
            const double end = c == 1 ? 48 : columns[c + 1];
            QVERIFY2(i.x >= columns[c] && right <= end, qPrintable(i.text));
        }
        QCOMPARE(inRow, 8);
        const DrawnItem *borehole = textItem(items, QStringLiteral("No.") + QString(60, QChar(u'9')));
        QVERIFY(!borehole);                                 // cut
        QVERIFY(textItem(items, QStringLiteral("  2.50"))); // what fits stays as it was
    }

    // A title wider than the table shrinks to the table's width, down to 6 points; wider even then, it
    // is cut there with "…". Either way it stays centred over the table.
    void longTitleFitsTheTable_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("cut");
        // 48 full-width characters at 10 points are 169.3 mm.
        QTest::newRow("48 at 10") << 48 << 10.0 << false;
        QTest::newRow("63 at 7.5") << 63 << 7.5 << false;
        QTest::newRow("90 cut at 6") << 90 << 6.0 << true;
        QTest::newRow("a megabyte, cut at 6") << 1024 * 1024 << 6.0 << true;
    }
    void longTitleFitsTheTable()
    {
        QFETCH(int, chars);
        QFETCH(double, points);
        QFETCH(bool, cut);
        ListState list = listOf(1);
        list.ListTitle = QString(chars, QChar(u'表'));
        const QList<DrawnItem> items = onePage(list);
        FixedPitch m;
        const DrawnItem *title = nullptr;
        for (const DrawnItem &i : items)
            if (i.kind == DrawnItem::Text && i.y == -5) title = &i;
        QVERIFY(title);
        QCOMPARE(title->fontSize, points);
        QCOMPARE(title->text.endsWith(QStringLiteral("…")), cut);
        if (!cut) QCOMPARE(title->text, list.ListTitle);
        const double width = m.textWidth(ListFace, title->fontSize, title->text);
        QVERIFY(title->x >= 0 && title->x + width <= ListTableWidth + 1e-9);
        QVERIFY(qAbs(title->x + width / 2 - 85) < 1e-9);
    }

    // Depths and levels above the ground (negative under "(GL-m)") are written "GL+" and the value.
    void levelsAboveTheGround()
    {
        ListState list = listOf(1);
        ListLine &line = list.Lines[0];
        line[ColDepthTop] = QStringLiteral(" -1.00～");
        line[ColDepthBottom] = QStringLiteral("  2.00");
        line[ColStableLevel] = QStringLiteral("-17.19");
        line[ColRecoveryLevel] = QStringLiteral("  0.00");
        const QList<DrawnItem> items = onePage(list);
        QVERIFY(textItem(items, QStringLiteral("GL+1.00～  2.00")));
        QVERIFY(textItem(items, QStringLiteral("GL+17.19")));
        QVERIFY(textItem(items, QStringLiteral("  0.00")));
        for (const DrawnItem &i : items)
            QVERIFY2(!i.text.contains(u'-') || i.text == QStringLiteral("-4") || i.text.contains(u'('),
                     qPrintable(i.text));
    }

    void ownerLineRunsUpwards()
    {
        const QList<DrawnItem> items = layout(3, 0);
        QList<DrawnItem> owner;
        for (const DrawnItem &i : items)
            if (i.fontName == ListVerticalFace) owner << i;
        QCOMPARE(owner.size(), 6);
        FixedPitch m;
        const double bottom = ListFrameBottom(3);
        const QString text = "所有者ABC";
        for (int p = 0; p < 6; ++p) {
            QCOMPARE(owner[p].text, text.mid(p, 1));
            QCOMPARE(owner[p].x, -25.0 + ListEdgeClearance);
            QCOMPARE(owner[p].fontSize, 8.0);
            QCOMPARE(owner[p].y, bottom - m.textWidth(ListFace, 8, text.left(p + 1)));
        }
        QVERIFY(owner[0].y > owner[5].y);
    }
};

QTEST_GUILESS_MAIN(TestListPageLayout)
#include "tst_listpagelayout.moc"
