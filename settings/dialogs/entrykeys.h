// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard rules of the dialogs' entry boxes: Enter moves the focus to the next control of a fixed
// order and is swallowed; entering a text box selects its whole text.
#pragma once

#include <QHash>
#include <QObject>

class QWidget;

class EntryKeys : public QObject
{
    Q_OBJECT
public:
    explicit EntryKeys(QObject *parent = nullptr);

    // Enter in from moves the focus to to.
    void enterMoves(QWidget *from, QWidget *to);
    // Entering the box selects its whole text.
    void selectOnEntry(QWidget *lineEdit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, QWidget *> m_next;
};
