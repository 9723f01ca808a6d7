// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up: a bare Qt main window that ends once it has been painted.
#include "bench/firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hytrace")));
    window.resize(640, 480);
    EndOnFirstPaint end(window);
    window.show();
    return app.exec();
}
