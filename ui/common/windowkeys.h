// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of the program shares: how a modeless window opens, where it stands, its keys.
#pragma once

#include <QPointer>
#include <QWidget>

// The one way a modeless window opens, one of its kind at a time: held in window, it is made by make()
// when none is open (a window over its owner, deleted when it is closed, which empties window), else the
// open one is taken. made, when given, tells which. The caller then shows it by the window's own
// opening steps, or BringToFront. The window's constructor sets only its flags; its opener sets its
// deletion, so that a test may own a window by value.
template <class Window, class Make>
Window &OpenWindow(QPointer<Window> &window, Make &&make, bool *made = nullptr)
{
    const bool making = window.isNull();
    if (making) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (made) *made = making;
    return *window;
}

// An open window to the front: shown, not minimised, raised and active.
void BringToFront(QWidget &window);

// Places a window, before it is first shown, beside another (to its right, else to its left, its top
// level with the other's) wholly on the other's screen: a window the window manager placed at the
// pointer could run past the bottom of a 1366 x 768 screen with its buttons cut. A window larger than
// the screen's free area is made to fit it.
void PlaceBeside(QWidget &window, const QWidget &beside);

// Escape closes the window, as it cancels a dialog: for the modeless windows (previews, result list,
// stratum editor, analysis details), through their own close, with whatever their closing does. A
// drop-down list or a menu open in the window takes the key first and only closes itself.
void CloseOnEscape(QWidget &window);
