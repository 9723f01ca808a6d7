// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the window tests: typing as a person does, and what a person sees of a form.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

namespace TestSupport {

// Types the text into the widget key by key; a character beyond ASCII (what an input method gives,
// "１２．５") arrives as a key event carrying the character.
inline void TypeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What a person sees of a form, as lines to compare: every box, label, check box, option button and
// multi-line text below it, each with its text or mark and whether it is enabled.
inline QStringList WidgetStates(const QWidget *form)
{
    const auto enabled = [](const QWidget *w) {
        return w->isEnabled() ? QString() : QStringLiteral(" (disabled)");
    };
    QStringList state;
    for (const QLineEdit *e : form->findChildren<QLineEdit *>())
        state << e->objectName() + u'=' + e->text() + enabled(e);
    for (const QLabel *l : form->findChildren<QLabel *>())
        state << l->objectName() + u':' + l->text() + enabled(l);
    for (const QAbstractButton *b : form->findChildren<QAbstractButton *>())
        state << b->objectName() + (b->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off")) +
                     enabled(b);
    for (const QPlainTextEdit *n : form->findChildren<QPlainTextEdit *>())
        state << n->objectName() + u'=' + n->toPlainText() + enabled(n);
    return state;
}

// The access keys of a window that more than one control takes ("D: 深度（ｍ）(&D), 削除(&D)"): the
// "&" letters of its buttons, check boxes, option buttons, group boxes and labels with a buddy.
inline QStringList AccessKeyClashes(const QWidget *window)
{
    QMap<QChar, QStringList> takers;
    const auto take = [&takers](const QString &text) {
        for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2))
            if (text[i + 1] != u'&') takers[text[i + 1].toUpper()] << text;
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        take(b->text());
    for (const QGroupBox *g : window->findChildren<QGroupBox *>())
        take(g->title());
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy()) take(l->text());
    QStringList clashes;
    for (auto it = takers.cbegin(); it != takers.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QString(it.key()) + QStringLiteral(": ") + it.value().join(u", ");
    return clashes;
}

} // namespace TestSupport
