// SPDX-License-Identifier: GPL-3.0-or-later
// The previews' tests: a laptop's screen for the headless windows, and the wheel turned with Ctrl held.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

inline constexpr int LaptopScreenWidth = 1366;
inline constexpr int LaptopScreenHeight = 768;

// A test main that runs the test class on one offscreen screen of 1366 x 768 pixels at 96 dpi, the
// screen on which the previews have to be read.
#define LAPTOP_SCREEN_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QTemporaryDir screenDir;                                                                             \
        const QString screenFile = screenDir.filePath(QStringLiteral("screen.json"));                        \
        QFile file(screenFile);                                                                              \
        if (!file.open(QIODevice::WriteOnly)) return 1;                                                      \
        file.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, )"         \
                                  R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")    \
                       .arg(LaptopScreenWidth)                                                               \
                       .arg(LaptopScreenHeight)                                                              \
                       .toUtf8());                                                                           \
        file.close();                                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenFile));                 \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

// Turns the wheel by so many notches (positive: away from the user) with the given keys held, over the
// point of a scroll area's viewport: the event reaches the viewport as one over the page inside it
// does once the page has passed it on.
inline void TurnWheel(QWidget *widget, QPoint at, int notches,
                      Qt::KeyboardModifiers keys = Qt::ControlModifier)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QWheelEvent event(QPointF(at), global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
