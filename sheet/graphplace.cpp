// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/graphplace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

std::optional<QLineF> ClipToBox(const QLineF &segment, const QRectF &box)
{
    // Liang-Barsky: the segment's parameter range inside each pair of edges.
    const double x = segment.x1(), y = segment.y1();
    const double dx = segment.dx(), dy = segment.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x - box.left(), box.right() - x, y - box.top(), box.bottom() - y};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt; // parallel to that edge and outside it
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return std::nullopt;
    }
    if (t0 == 0 && t1 == 1) return segment;
    return QLineF(x + t0 * dx, y + t0 * dy, x + t1 * dx, y + t1 * dy);
}

int GraphObstacles::met(const QRectF &box, double margin) const
{
    const QRectF wide = box.adjusted(-margin, -margin, margin, margin);
    int n = 0;
    for (const QPointF &c : circles) {
        const double nx = std::clamp(c.x(), box.left(), box.right());
        const double ny = std::clamp(c.y(), box.top(), box.bottom());
        n += std::hypot(c.x() - nx, c.y() - ny) < circleRadius + margin;
    }
    for (const QLineF &l : lines)
        n += ClipToBox(l, wide).has_value();
    return n;
}

QPointF FreePlace(QPointF preferred, QSizeF size, const QRectF &area, const GraphObstacles &obstacles,
                  double margin, double step)
{
    if (obstacles.met(QRectF(preferred, size), margin) == 0) return preferred;
    // The corners a box can take inside the area, nearest to the preferred place first.
    std::vector<std::pair<double, QPointF>> places;
    const double right = area.right() - size.width(), bottom = area.bottom() - size.height();
    for (double y = area.top(); y <= bottom + 1e-9; y += step)
        for (double x = area.left(); x <= right + 1e-9; x += step)
            places.emplace_back(std::hypot(x - preferred.x(), y - preferred.y()), QPointF(x, y));
    if (places.empty()) return preferred;
    std::stable_sort(places.begin(), places.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QPointF best = places.front().second;
    int fewest = std::numeric_limits<int>::max();
    for (const auto &[distance, place] : places) {
        const int met = obstacles.met(QRectF(place, size), margin);
        if (met == 0) return place;
        if (met < fewest) {
            fewest = met;
            best = place;
        }
    }
    return best;
}
