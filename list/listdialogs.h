// The file dialogs and message boxes of the result list window, behind one small class that a test
// can replace with answers given in advance.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class ListDialogs
{
public:
    virtual ~ListDialogs() = default;
    // A file-open dialog with the filters ("name (*.ext)"), the first selected; empty on cancel.
    virtual QString openFileName(QWidget *parent, const QStringList &filters);
    // A file-save dialog with the filters and a proposed name; empty on cancel.
    virtual QString saveFileName(QWidget *parent, const QStringList &filters, const QString &proposed);
    // A warning with an OK button.
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
};
