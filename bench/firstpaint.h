// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the process once a window (or one of its children) has been painted: the start-up benchmarks
// measure from the start of the process to the first painted frame, and the tearing down of the
// windows and the printer that would follow a quit is no part of the start-up.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>

class EndOnFirstPaint : public QObject
{
public:
    // atEnd runs just before the process ends (a figure to print, say).
    explicit EndOnFirstPaint(QWidget &window, std::function<void()> atEnd = {})
        : m_window(window), m_atEnd(std::move(atEnd))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &m_window) {
            m_done = true;
            // Queued: the frame is painted and flushed before the loop takes the end.
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    if (m_atEnd) m_atEnd();
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget &m_window;
    std::function<void()> m_atEnd;
    bool m_done = false;
};
