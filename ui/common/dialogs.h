// SPDX-License-Identifier: GPL-3.0-or-later
// The program's modal file dialogs and message boxes, behind one small interface so that tests can
// answer them in advance. Every window takes a Dialogs& and asks through it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

class QFileDialog;
class QWidget;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The file-open dialog: the chosen path, or nullopt when the user cancelled. filters are entries
    // such as "揚水試験ファイル (*.HYT)"; the first is selected. proposed may be a file name or a folder.
    virtual std::optional<QString> openFileName(QWidget *parent, const QString &caption,
                                                const QString &proposed, const QStringList &filters) = 0;
    // The file-save dialog: it proposes the file name and asks nothing when the chosen file exists.
    virtual std::optional<QString> saveFileName(QWidget *parent, const QString &caption,
                                                const QString &proposed, const QStringList &filters) = 0;
    // A message box; returns the button pressed (Cancel, or NoButton for OK-only boxes, when the box
    // was closed by its close box or Escape).
    virtual QMessageBox::StandardButton
    message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
};

// The save dialog of dialogs, with the extension of its first filter entry added to a chosen name that
// has none: "NAME" chosen under "揚水試験ファイル (*.HYT)" is saved as "NAME.HYT", as the open dialogs
// and the series look for it. Every save dialog of the program is asked through this.
std::optional<QString> ChooseSavePath(Dialogs &dialogs, QWidget *parent, const QString &caption,
                                      const QString &proposed, const QStringList &filters);

// The path with the extension of the filter entry ("(*.HYT)" gives ".HYT") when its file name has no
// extension; unchanged when it has one or the entry stands for every file ("(*.*)").
QString WithFilterExtension(const QString &path, const QString &filter);

// "揚水試験ファイル (*.HYT)" (Qt's file dialog matches it regardless of case) and "すべてのファイル (*.*)".
QStringList TestFileFilters();

// The real dialogs of the platform (Qt's own file dialog, which matches filter patterns regardless of
// case, so "*.HYT" also shows ".hyt" files).
class SystemDialogs final : public Dialogs
{
public:
    std::optional<QString> openFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters) override;
    std::optional<QString> saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters) override;
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
};

// Sets up Qt's own file dialog as the program's open (save false) or save dialog: the filter entries
// with the first selected, the proposed file name or folder, no question when the chosen file exists.
void SetUpFileDialog(QFileDialog &dialog, bool save, const QString &proposed, const QStringList &filters);

// Answers given in advance, for tests: each dialog takes the next answer from the queue and is recorded.
// A dialog asked with no answer left counts as cancelled (file dialogs) or Cancel/NoButton (messages)
// and is counted in unanswered.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Asked
    {
        enum Kind { Open, Save, Message } kind;
        QString caption; // file dialogs: the caption; messages: the title
        QString text;    // file dialogs: the proposed name; messages: the text
        QStringList filters;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    // The next file dialog picks this path.
    void choose(const QString &path) { answers.push_back(path); }
    // The next file dialog is cancelled.
    void cancel() { answers.push_back(std::monostate{}); }
    // The next message box is answered with this button.
    void press(QMessageBox::StandardButton button) { answers.push_back(button); }

    std::optional<QString> openFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters) override;
    std::optional<QString> saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters) override;
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;

    std::vector<Asked> asked;
    int unanswered = 0;
    std::deque<std::variant<std::monostate, QString, QMessageBox::StandardButton>> answers;

private:
    std::optional<QString> fileAnswer(Asked::Kind kind, const QString &caption, const QString &proposed,
                                      const QStringList &filters);
};
