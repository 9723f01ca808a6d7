// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/details/recoveryplot.h"

#include "core/numbers.h"
#include "sheet/sheetmath.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double TopMargin = 10;
constexpr double Gap = 4;       // between a scale's labels and its title, a symbol and its name
constexpr double HitRadius = 8; // how near the pointer has to be to a point to name it

struct PartLook
{
    double size; // diameter of a circle, side of a square, in pixels
    QColor fill, border;
    bool square;
};

PartLook lookOf(RecoveryPlot::Part part)
{
    switch (part) {
    case RecoveryPlot::Part::Ignored:
        return {9, Qt::transparent, QColor(130, 130, 130), true};
    case RecoveryPlot::Part::Chosen:
        return {13, QColor(240, 140, 20), QColor(150, 60, 0), false};
    case RecoveryPlot::Part::Used:
        break;
    }
    return {9, QColor(40, 90, 200), QColor(40, 90, 200), false};
}

const QPen LinePen(QColor(220, 40, 30), 2);
const QColor GridColor(0xe0, 0xe0, 0xe0);

void drawMarker(QPainter &p, const QPointF &centre, RecoveryPlot::Part part)
{
    const PartLook look = lookOf(part);
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.fill);
    const QRectF box(centre.x() - look.size / 2, centre.y() - look.size / 2, look.size, look.size);
    if (look.square)
        p.drawRect(box);
    else
        p.drawEllipse(box);
}

constexpr RecoveryPlot::Part DrawingOrder[] = {RecoveryPlot::Part::Used, RecoveryPlot::Part::Ignored,
                                               RecoveryPlot::Part::Chosen};

// The legend's entries: the line first, then the parts in the order they are drawn.
struct LegendEntry
{
    QString name;
    bool line;
    RecoveryPlot::Part part;
};

QList<LegendEntry> legendEntries()
{
    QList<LegendEntry> entries{{RecoveryPlot::lineName(), true, RecoveryPlot::Part::Used}};
    for (const RecoveryPlot::Part part : DrawingOrder)
        entries.append({RecoveryPlot::partName(part), false, part});
    return entries;
}

// The legend's entries in rows that fit the width: each row the indices of its entries and its width.
struct LegendRow
{
    QList<qsizetype> entries;
    double width = 0;
};

QList<LegendRow> legendRows(const QList<LegendEntry> &entries, const QFontMetricsF &fm, double width)
{
    const double symbol = fm.height();
    QList<LegendRow> rows(1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const double w = symbol + Gap + fm.horizontalAdvance(entries[i].name);
        if (!rows.last().entries.isEmpty() && rows.last().width + 2 * symbol + w > width)
            rows.append(LegendRow{});
        LegendRow &row = rows.last();
        row.width += (row.entries.isEmpty() ? 0 : 2 * symbol) + w;
        row.entries << i;
    }
    return rows;
}

} // namespace

RecoveryPlot::RecoveryPlot(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scale = ComputePlotScale(TestRecord{}, AnalysisResult{}, false);
}

QString RecoveryPlot::partName(Part part)
{
    switch (part) {
    case Part::Ignored:
        return QStringLiteral("解析に使用しない読み");
    case Part::Chosen:
        return QStringLiteral("採用した区間の読み");
    case Part::Used:
        break;
    }
    return QStringLiteral("解析に使用する読み");
}

QString RecoveryPlot::lineName()
{
    return QStringLiteral("近似直線");
}

void RecoveryPlot::setAnalysis(const AnalysisDetails &details, bool keepDeltaSInGraph)
{
    const TestRecord &r = details.record;
    const AnalysisResult &a = details.result;
    m_scale = ComputePlotScale(r, a, keepDeltaSInGraph);
    m_abscissaTitle = AbscissaTitle(r.Method);
    const bool hasWindow = details.fit.chosen >= 0;
    const FitWindow chosen =
        hasWindow ? details.fit.windows[static_cast<size_t>(details.fit.chosen)] : FitWindow{};

    m_points.clear();
    bool hoveredStays = false;
    for (int i = 1; i <= r.RecRowCount && i <= MaxReading; ++i) {
        const auto slot = static_cast<size_t>(i);
        const double x = a.RecAbscissa[slot], y = a.RecResidual[slot];
        if (!(x > 0) || !std::isfinite(x) || !std::isfinite(y)) continue; // no place on a log scale
        const Part part = r.isIgnored(slot)                                                  ? Part::Ignored
                          : hasWindow && i >= chosen.firstReading && i <= chosen.lastReading ? Part::Chosen
                                                                                             : Part::Used;
        m_points.append({i, x, y, part});
        hoveredStays = hoveredStays || i == m_hovered;
    }
    if (!hoveredStays) m_hovered = -1;
    update();
}

QList<RecoveryPlot::Point> RecoveryPlot::points(Part part) const
{
    QList<Point> of;
    for (const Point &p : m_points)
        if (p.part == part) of << p;
    return of;
}

int RecoveryPlot::legendHeight() const
{
    const QFontMetricsF fm(font());
    return static_cast<int>(legendRows(legendEntries(), fm, width() - 2 * Gap).size() * (fm.height() + Gap) +
                            Gap);
}

QRectF RecoveryPlot::plotArea() const
{
    const QFontMetricsF fm(font());
    // Room on the left for the title turned upright and the widest residual label, below for the
    // labels, the title and the legend, on the right for half a label at the right edge.
    const double left = Gap + fm.height() + Gap + fm.horizontalAdvance(QStringLiteral("100.0")) + Gap;
    const double right = fm.horizontalAdvance(QStringLiteral("10000")) / 2 + Gap;
    const double bottom = Gap + 2 * fm.height() + Gap + legendHeight();
    return QRectF(left, TopMargin, std::max(1.0, width() - left - right),
                  std::max(1.0, height() - TopMargin - bottom));
}

QPointF RecoveryPlot::position(const Point &point) const
{
    const QRectF a = plotArea();
    // Every point has a place on the log scale: setAnalysis keeps only positive abscissas.
    return {a.left() + m_scale.xOf(point.abscissa) / 150 * a.width(),
            a.bottom() - point.residual / m_scale.ResidualScaleMax * a.height()};
}

void RecoveryPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF a = plotArea();
    const QFontMetricsF fm(font());
    const double pxPerMm = a.width() / 150;
    const QColor text = palette().color(QPalette::Text);

    // The grid of the sheet: every tenth of the residual scale across, 1 to 9 of every power upright.
    p.setPen(QPen(GridColor, 1));
    for (int i = 1; i <= 9; ++i) {
        const double y = a.bottom() - a.height() * i / 10;
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
    }
    for (const double mm : GraphGridLines(m_scale)) {
        const double x = a.left() + mm * pxPerMm;
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
    }
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a);

    // The scales' labels and titles.
    p.setPen(text);
    const auto mmWidth = [&](const QString &label) { return fm.horizontalAdvance(label) / pxPerMm; };
    QList<GraphTick> ticks;
    try {
        ticks = GraphTickLabels(m_scale, mmWidth);
    } catch (const SheetFault &) {
        // A power of ten beyond a single-precision number has no label; the sheet fails there.
    }
    for (const GraphTick &tick : std::as_const(ticks)) {
        const double x = a.left() + tick.x * pxPerMm;
        p.drawText(QRectF(x - 100, a.bottom() + Gap, 200, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   tick.text);
    }
    p.drawText(QRectF(a.left(), a.bottom() + Gap + fm.height(), a.width(), fm.height()),
               Qt::AlignHCenter | Qt::AlignTop, m_abscissaTitle);
    for (int i = 0; i <= 5; ++i) {
        const double y = a.bottom() - a.height() * i / 5;
        const QString label = FormatMask(m_scale.ResidualScaleMax * i / 5.0, Mask::D1);
        p.drawText(QRectF(0, y - fm.height() / 2, a.left() - Gap, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.save();
    p.translate(Gap, a.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.height() / 2, 0, a.height(), fm.height()), Qt::AlignCenter,
               QStringLiteral("s' (m)"));
    p.restore();

    // The line and the readings, kept to the graph (a marker on its edge drawn whole).
    const double reach = lookOf(Part::Chosen).size;
    p.setClipRect(a.adjusted(-reach, -reach, reach, reach));
    if (m_scale.hasLine) {
        const auto at = [&](float offset, float level) {
            return QPointF(a.left() + offset * m_scale.MmPerDecade * pxPerMm,
                           a.bottom() - level / m_scale.ResidualScaleMax * a.height());
        };
        p.save();
        p.setClipRect(a);
        p.setPen(LinePen);
        p.drawLine(at(m_scale.LineStartOffset, m_scale.LineStartLevel),
                   at(m_scale.LineEndOffset, m_scale.LineEndLevel));
        p.restore();
    }
    for (const Part part : DrawingOrder)
        for (const Point &point : m_points)
            if (point.part == part) drawMarker(p, position(point), part);
    for (const Point &point : m_points)
        if (point.reading == m_hovered) {
            p.setPen(QPen(text, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(position(point), reach / 2 + 3, reach / 2 + 3);
        }
    p.setClipping(false);

    drawLegend(p, QRectF(0, height() - legendHeight(), width(), legendHeight()));
}

void RecoveryPlot::drawLegend(QPainter &p, const QRectF &band) const
{
    const QFontMetricsF fm(font());
    const QList<LegendEntry> entries = legendEntries();
    const double symbol = fm.height();
    double y = band.top();
    for (const LegendRow &row : legendRows(entries, fm, band.width() - 2 * Gap)) {
        double x = band.left() + (band.width() - row.width) / 2;
        for (const qsizetype i : row.entries) {
            const LegendEntry &entry = entries[i];
            const QPointF centre(x + symbol / 2, y + symbol / 2);
            if (entry.line) {
                p.setPen(LinePen);
                p.drawLine(QPointF(x, centre.y()), QPointF(x + symbol, centre.y()));
            } else {
                drawMarker(p, centre, entry.part);
            }
            x += symbol + Gap;
            p.setPen(palette().color(QPalette::Text));
            const double w = fm.horizontalAdvance(entry.name);
            p.drawText(QRectF(x, y, w + 1, symbol), Qt::AlignLeft | Qt::AlignVCenter, entry.name);
            x += w + 2 * symbol;
        }
        y += symbol + Gap;
    }
}

int RecoveryPlot::readingAt(const QPointF &at) const
{
    const QRectF reach = plotArea().adjusted(-HitRadius, -HitRadius, HitRadius, HitRadius);
    int found = -1;
    double nearest = HitRadius;
    // Drawn last, on top: the chosen window's readings win over the others at one place.
    for (const Part part : DrawingOrder)
        for (const Point &point : m_points) {
            if (point.part != part) continue;
            const QPointF p = position(point);
            if (!reach.contains(p)) continue;
            const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
            if (d <= nearest) {
                nearest = d;
                found = point.reading;
            }
        }
    return found;
}

void RecoveryPlot::setHovered(int reading, const QPoint &globalPosition)
{
    if (reading == m_hovered) return;
    m_hovered = reading;
    update();
    emit hovered(reading, globalPosition);
}

void RecoveryPlot::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(readingAt(event->position()), event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void RecoveryPlot::leaveEvent(QEvent *event)
{
    setHovered(-1, {});
    QWidget::leaveEvent(event);
}
