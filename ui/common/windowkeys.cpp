// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/windowkeys.h"

#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

void BringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void PlaceBeside(QWidget &window, const QWidget &beside)
{
    const QScreen *screen = beside.screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The window manager's frame of the other window stands for the frame this one will get.
    const QRect other = beside.frameGeometry();
    const QSize frame = other.size() - beside.geometry().size();
    window.adjustSize();
    QSize inner = window.size().boundedTo(room.size() - frame);
    if (inner != window.size()) window.resize(inner);
    const QSize outer = inner + frame;
    int x = other.right() + 1;
    if (x + outer.width() > room.right() + 1) x = other.left() - outer.width();
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int y =
        std::clamp(other.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    window.move(x, y);
}

void CloseOnEscape(QWidget &window)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setObjectName(QStringLiteral("CloseOnEscape"));
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}
