// SPDX-License-Identifier: GPL-3.0-or-later
// Where things go on the data sheet's graph: a line clipped to the graph, and a free place for a label
// among the points and lines drawn there. Sheet millimetres, y growing downwards.
#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The part of the segment inside the box (its edges included); none when the segment misses it. A
// segment that lies inside comes back exactly as it was.
std::optional<QLineF> ClipToBox(const QLineF &segment, const QRectF &box);

// What a label on the graph keeps clear of: the data circles and the lines (the fit, the marker's legs).
struct GraphObstacles
{
    QList<QPointF> circles;
    double circleRadius = 1;
    QList<QLineF> lines;

    // How many of them come nearer than margin to the box.
    int met(const QRectF &box, double margin) const;
};

// The top-left corner for a box of the given size inside area: preferred when the box is clear of every
// obstacle by margin there; else the clear place nearest to it, tried every step millimetres over the
// area; else, where no place is clear, the one that meets the fewest obstacles, nearest to preferred.
// preferred is taken as it is, inside the area or not.
QPointF FreePlace(QPointF preferred, QSizeF size, const QRectF &area, const GraphObstacles &obstacles,
                  double margin, double step);
