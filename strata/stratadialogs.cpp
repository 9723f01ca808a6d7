#include "stratadialogs.h"

#include <QFileDialog>
#include <QMessageBox>

StrataDialogs SystemStrataDialogs()
{
    StrataDialogs d;
    d.openFile = [](QWidget *parent, const QString &caption, const QStringList &filters) {
        QString selected = filters.value(0);
        return QFileDialog::getOpenFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")),
                                            &selected);
    };
    d.saveFile = [](QWidget *parent, const QString &caption, const QString &proposed,
                    const QStringList &filters) {
        QString selected = filters.value(0);
        return QFileDialog::getSaveFileName(parent, caption, proposed, filters.join(QStringLiteral(";;")),
                                            &selected, QFileDialog::DontConfirmOverwrite);
    };
    d.warn = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    };
    return d;
}
