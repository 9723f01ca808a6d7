// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/listpages.h"

#include "sheet/drawingsurface.h"
#include "sheet/textfit.h"

namespace {

// Eight boundaries in mm for seven columns; the last equals ListTableWidth. The row texts in
// LayoutListPage use these positions as plain numbers, so a moved boundary has to be changed there
// too.
constexpr double ColumnX[] = {0, 20, 48, 68, 90, 106, 122, 170};

struct Header
{
    int column; // index of the left boundary in ColumnX
    QString upper, lower;
};

class Page
{
public:
    explicit Page(ListPageMeasure &measure) : m_measure(measure) {}

    double width(const QString &text, double points = 10, const QString &face = ListFace)
    {
        return m_measure.textWidth(face, points, text);
    }
    double height(const QString &text, double points = 10)
    {
        return m_measure.textHeight(ListFace, points, text);
    }

    void text(double x, double y, const QString &t, double points = 10, const QString &face = ListFace)
    {
        if (t.isEmpty()) return;
        m_items << DrawnItem::textAt(x, y, t, face, points);
    }
    void line(DrawnItem::Kind kind, double x1, double y1, double x2, double y2, int pen)
    {
        m_items << DrawnItem::shape(kind, x1, y1, x2, y2, pen);
    }
    void centred(double left, double right, double y, const QString &t)
    {
        text((left + right - width(t)) / 2, y, t);
    }
    void rightAligned(double right, double y, const QString &t) { text(right - width(t), y, t); }

    // A text kept inside its place, widthMm wide: at 10 points when it fits; else without its leading
    // blanks as FitToColumn fits it, at the largest half-point size down to 6 at which it fits, else
    // cut with "…" at 6. A text longer than any place holds is cut at 6 without being measured whole.
    ColumnText fitted(const QString &t, double widthMm)
    {
        if (t.size() <= LongestPlacedText && width(t) <= widthMm) return {t, 10};
        qsizetype blanks = 0;
        while (blanks < t.size() && t[blanks].isSpace())
            ++blanks;
        return FitToColumn(TextStart(t.mid(blanks), LongestPlacedText + 1), widthMm,
                           [this](const QString &text, double points) { return width(text, points); });
    }
    // Centred between the column's lines, 1 mm clear of each.
    void centredIn(double left, double right, double y, const QString &t)
    {
        const ColumnText f = fitted(t, right - left - 2);
        text((left + right - width(f.text, f.points)) / 2, y, f.text, f.points);
    }
    // Ending at right, 1 mm clear of the column's left line.
    void rightIn(double left, double right, double y, const QString &t)
    {
        const ColumnText f = fitted(t, right - left - 1);
        text(right - width(f.text, f.points), y, f.text, f.points);
    }

    const QList<DrawnItem> &items() const { return m_items; }

private:
    ListPageMeasure &m_measure;
    QList<DrawnItem> m_items;
};

// A depth or level of a row stands under "(GL-m)"; one above the ground, a negative value, is written
// "GL+" and its value without the sign.
QString groundLevelText(const QString &cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u' ')
        ++i;
    if (i < cell.size() && cell[i] == u'-') return QStringLiteral("GL+") + cell.mid(i + 1);
    return cell;
}

} // namespace

double ListFrameBottom(int rowsOnPage)
{
    // A full page of 38 rows ends at 10 + 6 * 38 = 238 mm; with no rows only the header band
    // remains.
    return ListHeaderHeight + ListRowHeight * rowsOnPage;
}

QList<DrawnItem> LayoutListPage(const ListPageState &state, const ListState &list, bool perMetre,
                                const QString &ownerLine, ListPageMeasure &measure)
{
    Page page(measure);
    const double bottom = ListFrameBottom(state.RowsOnPage);

    page.text(-ListLeftMargin + ListEdgeClearance, -ListTopMargin + ListEdgeClearance, state.PageText);
    const ColumnText title = page.fitted(list.ListTitle, ListTableWidth);
    page.text(ListTableWidth / 2 - page.width(title.text, title.points) / 2, -5, title.text, title.points);

    page.line(DrawnItem::Box, 0, 0, ListTableWidth, bottom, state.ListFrameWidth);
    page.line(DrawnItem::Line, 0, ListHeaderHeight, ListTableWidth, ListHeaderHeight, state.ListFrameWidth);

    const QString metres = QStringLiteral("(GL-m)");
    const Header headers[] = {
        {0, QStringLiteral("孔　番"), QString()},
        {1, QStringLiteral("試験深度"), metres},
        {2, QStringLiteral("揚(注)水量"),
         perMetre ? QStringLiteral("Q(l/min/m)") : QStringLiteral("Q(l/min)")},
        {3, QStringLiteral("透水係数"), QStringLiteral("k(cm/sec)")},
        {4, QStringLiteral("平衡水位"), metres},
        {5, QStringLiteral("回復水位"), metres},
        {6, QStringLiteral("地層区分"), QString()},
    };
    const double halfA = page.height(QStringLiteral("Ａ")) / 2;
    for (const Header &h : headers) {
        page.centred(ColumnX[h.column], ColumnX[h.column + 1], 3 - halfA, h.upper);
        page.centred(ColumnX[h.column], ColumnX[h.column + 1], 7 - halfA, h.lower);
    }

    const double offset = (ListRowHeight - page.height(QStringLiteral("A"))) / 2;
    for (int i = 1; i <= state.RowsOnPage; ++i) {
        const int l = state.FirstLine + i - 1;
        static const ListLine empty;
        const ListLine &line =
            l >= 0 && l < list.LineCount && l < MaxListLines ? list.Lines[static_cast<size_t>(l)] : empty;
        const double y = ListHeaderHeight + ListRowHeight * (i - 1) + offset;
        page.centredIn(0, 20, y, line[ColBorehole]);
        page.rightIn(20, 46, y, groundLevelText(line[ColDepthTop]) + groundLevelText(line[ColDepthBottom]));
        page.rightIn(48, 65, y, line[ColRate]);
        // k: the mantissa with "x10", then the exponent raised at 6 points; the "+" stands in for the
        // exponent when centring the whole in its column.
        const double kx = (68 + 90 - page.width(line[ColKMantissa] + QStringLiteral("+"))) / 2;
        page.text(kx, y, line[ColKMantissa]);
        page.text(kx + page.width(line[ColKMantissa]), y, line[ColKExponent], 6);
        page.rightIn(90, 103, y, groundLevelText(line[ColStableLevel]));
        page.rightIn(106, 119, y, groundLevelText(line[ColRecoveryLevel]));
        const QString &stratum = line[ColStratum];
        if (!stratum.isEmpty()) {
            const ColumnText f = page.fitted(stratum, StratumColumnWidthMm);
            page.text(124, y, f.text, f.points);
        }
    }

    for (int i = 1; i < state.RowsOnPage; ++i) {
        const double y = ListHeaderHeight + ListRowHeight * i;
        page.line(DrawnItem::Line, 0, y, ListTableWidth, y, 1);
    }
    for (int c = 1; c <= 6; ++c)
        page.line(DrawnItem::Line, ColumnX[c], 0, ColumnX[c], bottom, 1);

    // The owner line, upwards from the frame's bottom: each character in the vertical face, its place
    // measured in the horizontal one.
    for (qsizetype p = 1; p <= ownerLine.size(); ++p) {
        const double y = bottom - page.width(ownerLine.left(p), 8);
        page.text(-ListLeftMargin + ListEdgeClearance, y, ownerLine.mid(p - 1, 1), 8, ListVerticalFace);
    }
    return page.items();
}

namespace {

// Text measured on the surface itself, in the face and size the text is drawn with.
class SurfaceMeasure : public ListPageMeasure
{
public:
    SurfaceMeasure(DrawingSurface &surface, double scale) : m_surface(surface), m_scale(scale) {}
    double textWidth(const QString &face, double points, const QString &text) override
    {
        use(face, points);
        return m_surface.TextWidth(text);
    }
    double textHeight(const QString &face, double points, const QString &text) override
    {
        use(face, points);
        return m_surface.TextHeight(text);
    }
    void use(const QString &face, double points)
    {
        // The face and size stay set on the surface after a measurement; extents come back in the
        // surface's current unit, which has to be millimetres.
        m_surface.FontName(face);
        m_surface.FontSize(points * m_scale);
    }

private:
    DrawingSurface &m_surface;
    double m_scale;
};

} // namespace

void DrawListPage(DrawingSurface &surface, const ListPageState &state, const ListState &list, bool perMetre,
                  const QString &ownerLine)
{
    surface.ScaleLeft(-ListLeftMargin);
    surface.ScaleTop(-ListTopMargin);
    SurfaceMeasure measure(surface, state.ListFontScale);
    const QList<DrawnItem> items = LayoutListPage(state, list, perMetre, ownerLine, measure);
    surface.DrawStyle(DrawingSurface::Solid);
    for (const DrawnItem &i : items) {
        switch (i.kind) {
        case DrawnItem::Text:
            measure.use(i.fontName, i.fontSize);
            surface.CurrentX(i.x);
            surface.CurrentY(i.y);
            surface.Print(i.text, DrawingSurface::KeepLine);
            break;
        case DrawnItem::Line:
            surface.DrawWidth(i.drawWidth);
            surface.Line(i.x, i.y, i.x2, i.y2);
            break;
        case DrawnItem::Box:
            surface.DrawWidth(i.drawWidth);
            surface.LineBox(i.x, i.y, i.x2, i.y2);
            break;
        case DrawnItem::Circle: // laid out on no list page
            break;
        }
    }
    surface.DrawWidth(1);
    measure.use(ListFace, 10);
}

QString ListPageDocName(const QString &title, const QString &pageText)
{
    // The title's runs of blanks, full-width ones too, close up to one space.
    const QString name = title.simplified();
    // A title of blanks alone is empty by now and also gets the fallback name.
    return (name.isEmpty() ? QStringLiteral("一覧表") : name) + u' ' + pageText;
}

void PrintListPage(DrawingSurface &printer, const ListPageState &shown, int firstLine, const ListState &list,
                   bool perMetre, const QString &ownerLine)
{
    // Works on a copy, so the page shown keeps its scale, pen and position; RowsOnPage and
    // PageCount carry over from it.
    ListPageState page = shown;
    page.ListFontScale = 1;
    page.ListFrameWidth = 3;
    page.FirstLine = firstLine;
    page.PageText = ListPageText(firstLine, shown.PageCount);
    printer.DocName(ListPageDocName(list.ListTitle, page.PageText));
    // Needed before drawing, because the layout's coordinates are millimetres.
    printer.ScaleMode(MillimetreUnits);
    DrawListPage(printer, page, list, perMetre, ownerLine);
    printer.EndDoc();
}

int PrintAllListPages(DrawingSurface &printer, const ListPageState &shown, const ListState &list,
                      bool perMetre, const QString &ownerLine)
{
    // The pages follow list.LineCount but their "/n" total comes from shown, so shown must have
    // been started for this same list.
    const QList<int> firsts = ListPrintFirstLines(list.LineCount);
    for (int first : firsts)
        PrintListPage(printer, shown, first, list, perMetre, ownerLine);
    return static_cast<int>(firsts.size());
}
