// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/inputmethod.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void SetInputMethodOn(QWidget *box, bool on)
{
    Qt::InputMethodHints hints = box->inputMethodHints();
    hints.setFlag(Qt::ImhPreferLatin, !on);
    hints.setFlag(Qt::ImhLatinOnly, false);
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    if (hints != box->inputMethodHints()) {
        box->setInputMethodHints(hints);
        if (box->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
    }
}

bool InputMethodOn(const QWidget *box)
{
    return !box->inputMethodHints().testFlag(Qt::ImhPreferLatin);
}
