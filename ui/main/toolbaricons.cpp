// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Folder(230, 190, 80);
const QColor Disk(50, 80, 160);
const QColor Graph(200, 40, 40);

// A sheet of paper with a folded corner.
void sheet(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Paper);
    p.setPen(QPen(Ink, 1));
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void floppy(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Disk);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void printer(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(QPen(QColor(40, 160, 40), 1));
    p.drawPoint(QPointF(12.5, 8.5));
}

QPixmap draw(const QString &key)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (key == u"新規作成") {
        sheet(p, QRectF(3.5, 1.5, 9, 13));
    } else if (key == u"開く") {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Folder.darker(115));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        p.setBrush(Folder);
        QPolygonF front{{1.5, 13.5}, {4.5, 6.5}, {15.5, 6.5}, {12.5, 13.5}};
        p.drawPolygon(front);
    } else if (key == u"保存") {
        floppy(p);
        p.setPen(QPen(Graph, 2));
        p.drawLine(QPointF(9, 14), QPointF(15, 8)); // the pen of "save under a name"
    } else if (key == u"上書保存") {
        floppy(p);
    } else if (key == u"データシート") {
        sheet(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(Graph, 1));
        p.drawPolyline(QPolygonF{{4, 5}, {7, 8}, {9, 10}, {12, 12}});
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(4.5, 4), QPointF(4.5, 13.5));
        p.drawLine(QPointF(4.5, 13.5), QPointF(12.5, 13.5));
    } else if (key == u"一覧表") {
        sheet(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(Disk, 1));
        for (int y = 5; y <= 12; y += 2)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        p.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 12.5));
    } else if (key == u"連続印刷") {
        sheet(p, QRectF(6.5, 0.5, 8, 10));
        sheet(p, QRectF(4.5, 2.5, 8, 10));
        sheet(p, QRectF(2.5, 4.5, 8, 10));
    } else if (key == u"プリンタ設定") {
        printer(p);
    } else {
        return QPixmap();
    }
    return pixmap;
}

} // namespace

QIcon ToolbarIcon(const QString &key)
{
    const QPixmap pixmap = draw(key);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
