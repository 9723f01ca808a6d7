// Quits the application once a window (or one of its children) has been painted: the start-up
// benchmarks end on the first painted frame.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class QuitOnFirstPaint : public QObject
{
public:
    explicit QuitOnFirstPaint(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &m_window) {
            m_done = true;
            // Queued: the frame is painted and flushed before the loop takes the quit.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_done = false;
};
