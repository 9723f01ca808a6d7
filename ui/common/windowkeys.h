// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and places every window of the program shares.
#pragma once

class QWidget;

// Places a window, before it is first shown, beside another (to its right, else to its left, its top
// level with the other's) wholly on the other's screen: a window the window manager placed at the
// pointer could run past the bottom of a 1366 x 768 screen with its buttons cut. A window larger than
// the screen's free area is made to fit it.
void PlaceBeside(QWidget &window, const QWidget &beside);

// Escape closes the window, as it cancels a dialog: for the modeless windows (previews, result list,
// stratum editor, analysis details), through their own close, with whatever their closing does. A
// drop-down list or a menu open in the window takes the key first and only closes itself.
void CloseOnEscape(QWidget &window);
