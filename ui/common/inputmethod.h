// SPDX-License-Identifier: GPL-3.0-or-later
// Switching a text box's input method editor on and off. Qt cannot open or close the platform's
// input method directly; the box tells it what it expects through its input-method hints. Off asks
// for Latin input but never forbids the input method, so Japanese can still be typed.
#pragma once

class QWidget;

void SetInputMethodOn(QWidget *box, bool on);
// True when the box currently asks for Japanese (not Latin) input.
bool InputMethodOn(const QWidget *box);
