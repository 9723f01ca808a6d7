// SPDX-License-Identifier: GPL-3.0-or-later
// The semi-log plot of the analysis details window: s' against t/t' (or t') on the data sheet's own
// scale, grid and fitted line, with every reading drawn by its part in the analysis — used, ignored,
// in the chosen window — and a legend. Resting the pointer on a point names its reading.
#pragma once

#include "core/analysisdetails.h"
#include "sheet/graphscale.h"

#include <QList>
#include <QWidget>

class RecoveryPlot : public QWidget
{
    Q_OBJECT

public:
    // A reading's part in the analysis, in the order the points are drawn.
    enum class Part { Used, Ignored, Chosen };
    struct Point
    {
        int reading = 0;
        double abscissa = 0; // t/t' or t'
        double residual = 0; // s' (m)
        Part part = Part::Used;
    };

    explicit RecoveryPlot(QWidget *parent = nullptr);

    // The analysis shown (its record and result after the fit) on the sheet's scale.
    void setAnalysis(const AnalysisDetails &details, bool keepDeltaSInGraph);

    // The readings drawn, each once, those of a part in the order of their readings.
    const QList<Point> &points() const { return m_points; }
    QList<Point> points(Part part) const;
    const GraphScale &scale() const { return m_scale; }
    // Where a point stands in the widget.
    QPointF position(const Point &point) const;
    // The reading under the pointer; -1 for none.
    int hoveredReading() const { return m_hovered; }

    QSize sizeHint() const override { return {560, 400}; }
    QSize minimumSizeHint() const override { return {300, 220}; }

    // The names of the legend, by part, and of the line.
    static QString partName(Part part);
    static QString lineName();

signals:
    // The pointer came to rest on the point of a reading (at the global position), or left it (-1).
    void hovered(int reading, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotArea() const;
    int legendHeight() const;
    void drawLegend(QPainter &p, const QRectF &band) const;
    int readingAt(const QPointF &at) const;
    void setHovered(int reading, const QPoint &globalPosition);

    GraphScale m_scale;
    QList<Point> m_points;
    QString m_abscissaTitle;
    int m_hovered = -1;
};
