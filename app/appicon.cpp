// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appicon.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace {

// The drawing in a 64 × 64 square, back to front.
struct Shape
{
    enum Kind { Box, Polygon, Line } kind;
    QList<QPointF> points; // Box: top left and size; Polygon: corners; Line: both ends
    double radius;         // Box: corner radius; Line: pen width
    const char *color;
};

const QList<Shape> &drawing()
{
    static const QList<Shape> shapes = {
        {Shape::Box, {{2, 2}, {60, 60}}, 10, "#dcebf7"},  // sky
        {Shape::Box, {{2, 22}, {60, 40}}, 10, "#a47748"}, // ground
        {Shape::Box, {{2, 22}, {60, 12}}, 0, "#a47748"},
        {Shape::Box, {{2, 20}, {60, 3}}, 0, "#5a9e3a"},                 // grass
        {Shape::Box, {{25, 14}, {14, 44}}, 0, "#4a4a4a"},               // casing
        {Shape::Box, {{27, 14}, {10, 42}}, 0, "#f4f4f4"},               // the hole
        {Shape::Box, {{27, 36}, {10, 20}}, 0, "#2f7fd0"},               // water in the hole
        {Shape::Line, {{32, 6}, {32, 50}}, 2.5, "#303030"},             // pump pipe
        {Shape::Polygon, {{43, 27}, {57, 27}, {50, 35}}, 0, "#2f7fd0"}, // water-level mark
        {Shape::Line, {{44, 38.5}, {56, 38.5}}, 2, "#2f7fd0"},
        {Shape::Line, {{46.5, 42}, {53.5, 42}}, 2, "#2f7fd0"},
    };
    return shapes;
}

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

QString AppIconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                                 "viewBox=\"0 0 64 64\">\n");
    for (const Shape &s : drawing()) {
        const QString color = QLatin1String(s.color);
        switch (s.kind) {
        case Shape::Box:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                                  "fill=\"%6\" stroke=\"none\"/>\n")
                       .arg(number(s.points[0].x()), number(s.points[0].y()), number(s.points[1].x()),
                            number(s.points[1].y()), number(s.radius), color);
            break;
        case Shape::Polygon: {
            QStringList corners;
            for (const QPointF &p : s.points)
                corners << number(p.x()) + u',' + number(p.y());
            svg += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\" stroke=\"none\"/>\n")
                       .arg(corners.join(u' '), color);
            break;
        }
        case Shape::Line:
            svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\"/>\n")
                       .arg(number(s.points[0].x()), number(s.points[0].y()), number(s.points[1].x()),
                            number(s.points[1].y()), color, number(s.radius));
            break;
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

QImage AppIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    for (const Shape &s : drawing()) {
        const QColor color(QLatin1String(s.color));
        switch (s.kind) {
        case Shape::Box: {
            QPainterPath path;
            path.addRoundedRect(QRectF(s.points[0], QSizeF(s.points[1].x(), s.points[1].y())), s.radius,
                                s.radius);
            painter.fillPath(path, color);
            break;
        }
        case Shape::Polygon: {
            QPainterPath path;
            path.addPolygon(QPolygonF(s.points));
            path.closeSubpath();
            painter.fillPath(path, color);
            break;
        }
        case Shape::Line:
            painter.setPen(QPen(color, s.radius, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(s.points[0], s.points[1]);
            break;
        }
    }
    return image;
}

QIcon AppIcon()
{
    // The sizes of window icons (title bar, task switcher, at twice the size on dense screens); the
    // desktop's larger ones come from the installed icon theme, and painting them here would cost
    // every start of the program nine tenths of the icon's time.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}
