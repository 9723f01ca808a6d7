// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialogs/entrykeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

EntryKeys::EntryKeys(QObject *parent) : QObject(parent) {}

void EntryKeys::enterMoves(QWidget *from, QWidget *to)
{
    m_next.insert(from, to);
    from->installEventFilter(this);
}

void EntryKeys::selectOnEntry(QWidget *lineEdit)
{
    lineEdit->setProperty("hytraceSelectOnEntry", true);
    lineEdit->installEventFilter(this);
}

bool EntryKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QWidget *to = m_next.value(watched)) {
                to->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && watched->property("hytraceSelectOnEntry").toBool()) {
        // A mouse click places the cursor after the focus arrives; select once it has settled.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus()) edit->selectAll();
            });
    }
    return QObject::eventFilter(watched, event);
}
