// The file dialogs and message boxes of the stratum editor, behind functions a test can replace with
// answers given in advance.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct StrataDialogs
{
    // A file-open dialog; the chosen path, or an empty text when cancelled. The first filter is selected.
    std::function<QString(QWidget *parent, const QString &caption, const QStringList &filters)> openFile;
    // A file-save dialog proposing a file name, with no question before replacing a file; the chosen
    // path, or an empty text when cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &proposed,
                          const QStringList &filters)>
        saveFile;
    // A warning message box with an OK button.
    std::function<void(QWidget *parent, const QString &title, const QString &text)> warn;
};

// The dialogs of the windowing system.
StrataDialogs SystemStrataDialogs();
