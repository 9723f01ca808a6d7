// SPDX-License-Identifier: GPL-3.0-or-later
// The depth to water of a logger's file over time, with the moment the pump stopped marked: the mark
// follows a click or a drag, and Left/Right (Shift: ten points, PageUp/PageDown: a hundred) move it
// point by point.
#pragma once

#include "core/loggerimport.h"

#include <QWidget>

class LoggerPlot : public QWidget
{
    Q_OBJECT

public:
    explicit LoggerPlot(QWidget *parent = nullptr);

    // The series shown (kept by the caller while shown) and the stop marked on it.
    void setSeries(const DepthSeries *series);
    void setStop(size_t index);
    size_t stop() const { return m_stop; }

    QSize sizeHint() const override { return {560, 240}; }
    QSize minimumSizeHint() const override { return {320, 160}; }

signals:
    // The user moved the mark.
    void stopMoved(size_t index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF plotArea() const;
    double xOf(double seconds) const;
    void moveTo(size_t index);

    const DepthSeries *m_series = nullptr;
    size_t m_stop = 0;
    double m_top = 0, m_bottom = 1; // depths at the top and the bottom of the plot
};
