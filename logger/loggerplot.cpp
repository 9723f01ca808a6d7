// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/loggerplot.h"

#include "core/loggerstop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double LeftMargin = 56, RightMargin = 12, TopMargin = 10, BottomMargin = 30;

// A step of 1, 2 or 5 times a power of ten giving about n steps over the span.
double niceStep(double span, int n)
{
    if (!(span > 0)) return 1;
    const double raw = span / n;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (raw <= f * power) return f * power;
    return 10 * power;
}
} // namespace

LoggerPlot::LoggerPlot(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LoggerPlot::setSeries(const DepthSeries *series)
{
    m_series = series && series->size() > 0 ? series : nullptr;
    m_stop = 0;
    if (m_series) {
        const auto [lo, hi] = std::minmax_element(m_series->depth.begin(), m_series->depth.end());
        const double pad = std::max(0.05, (*hi - *lo) * 0.05);
        m_top = *lo - pad;
        m_bottom = *hi + pad;
    }
    update();
}

void LoggerPlot::setStop(size_t index)
{
    if (m_series) m_stop = std::min(index, m_series->size() - 1);
    update();
}

QRectF LoggerPlot::plotArea() const
{
    return QRectF(LeftMargin, TopMargin, width() - LeftMargin - RightMargin,
                  height() - TopMargin - BottomMargin);
}

double LoggerPlot::xOf(double seconds) const
{
    const QRectF a = plotArea();
    const double span = std::max(m_series->seconds.back() - m_series->seconds.front(), 1e-9);
    return a.left() + (seconds - m_series->seconds.front()) / span * a.width();
}

void LoggerPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = plotArea();
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(a);
    if (!m_series) return;
    const auto yOf = [&](double depth) {
        return a.top() + (depth - m_top) / (m_bottom - m_top) * a.height();
    };

    // Grid and labels: depth GL-m downwards, minutes from the first sample across.
    p.setFont(QFont(font().family(), 8));
    const QFontMetrics fm(p.font());
    const double dStep = niceStep(m_bottom - m_top, 5);
    for (double d = std::ceil(m_top / dStep) * dStep; d <= m_bottom; d += dStep) {
        const double y = yOf(d);
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(0, y - fm.height() / 2.0, LeftMargin - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(d, 'f', dStep < 0.1 ? 2 : 1));
    }
    const double minutes = (m_series->seconds.back() - m_series->seconds.front()) / 60;
    const double tStep = niceStep(minutes, 8);
    for (double t = 0; t <= minutes + 1e-9; t += tStep) {
        const double x = xOf(m_series->seconds.front() + t * 60);
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(x - 30, a.bottom() + 2, 60, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(t, 'g', 4));
    }
    p.drawText(QRectF(a.left(), a.bottom() + fm.height() + 2, a.width(), fm.height()), Qt::AlignRight,
               QStringLiteral("経過時間 (分)"));
    p.save();
    p.translate(10, a.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.height() / 2, -8, a.height(), fm.height()), Qt::AlignCenter,
               QStringLiteral("水位 GL-m"));
    p.restore();

    // The points, as the lowest and highest of each pixel column: a million points draw as fast as a few.
    p.setClipRect(a);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), 1));
    const int columns = std::max(1, static_cast<int>(a.width()));
    const size_t n = m_series->size();
    size_t i = 0;
    QPainterPath path;
    for (int c = 0; c < columns && i < n; ++c) {
        const double xEnd = a.left() + c + 1;
        double lo = m_series->depth[i], hi = lo;
        const size_t first = i;
        while (i < n && xOf(m_series->seconds[i]) < xEnd) {
            lo = std::min(lo, m_series->depth[i]);
            hi = std::max(hi, m_series->depth[i]);
            ++i;
        }
        if (i == first) continue;
        const double x = a.left() + c + 0.5;
        if (path.elementCount() == 0)
            path.moveTo(x, yOf(m_series->depth[first]));
        else
            path.lineTo(x, yOf(m_series->depth[first]));
        path.lineTo(x, yOf(lo));
        path.lineTo(x, yOf(hi));
        path.lineTo(x, yOf(m_series->depth[i - 1]));
    }
    p.drawPath(path);

    // The stop.
    const double x = xOf(m_series->seconds[m_stop]);
    p.setPen(QPen(QColor(0xc0, 0x1c, 0x28), hasFocus() ? 2 : 1, Qt::SolidLine));
    p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
    p.setBrush(QColor(0xc0, 0x1c, 0x28));
    p.drawEllipse(QPointF(x, yOf(m_series->depth[m_stop])), 3.5, 3.5);
    p.setClipping(false);
    p.drawText(QRectF(x + 4, a.top() + 2, 120, fm.height()), Qt::AlignLeft, QStringLiteral("停止 t'=0"));
}

void LoggerPlot::moveTo(size_t index)
{
    if (!m_series) return;
    index = std::min(index, m_series->size() - 1);
    if (index == m_stop) return;
    m_stop = index;
    update();
    emit stopMoved(index);
}

void LoggerPlot::mousePressEvent(QMouseEvent *event)
{
    if (!m_series || event->button() != Qt::LeftButton) return;
    mouseMoveEvent(event);
}

void LoggerPlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_series || !(event->buttons() & Qt::LeftButton)) return;
    const QRectF a = plotArea();
    const double f = std::clamp((event->position().x() - a.left()) / a.width(), 0.0, 1.0);
    const double seconds =
        m_series->seconds.front() + f * (m_series->seconds.back() - m_series->seconds.front());
    moveTo(NearestPoint(*m_series, seconds));
}

void LoggerPlot::keyPressEvent(QKeyEvent *event)
{
    if (!m_series) return QWidget::keyPressEvent(event);
    size_t step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        step = 100;
        [[fallthrough]];
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool back = event->key() == Qt::Key_Left || event->key() == Qt::Key_PageUp;
        moveTo(back ? (m_stop > step ? m_stop - step : 0) : m_stop + step);
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}
