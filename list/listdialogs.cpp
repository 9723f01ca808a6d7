/*
 * Hands each request to Qt's static modal dialogs, so a call returns only once the user has
 * answered; the filters are joined with ";;", the separator QFileDialog splits them at.
 */
#include "listdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString ListDialogs::openFileName(QWidget *parent, const QStringList &filters)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("ファイルを開く"), QString(), filters.join(u";;"));
}

QString ListDialogs::saveFileName(QWidget *parent, const QStringList &filters, const QString &proposed)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("名前を付けて保存"), proposed, filters.join(u";;"));
}

void ListDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}
