// SPDX-License-Identifier: GPL-3.0-or-later
// The program's modal file dialogs and message boxes, behind one small interface so that tests can
// answer them in advance. Every window takes a Dialogs& and asks through it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

class QFileDialog;
class QWidget;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The file-open dialog: the chosen path, or nullopt when the user cancelled. filters are entries
    // such as "揚水試験ファイル (*.HYT)"; the first is selected. proposed may be a file name or a folder
    // (the folder of the caller's current document); a dialog that is given no folder starts in the
    // last folder a file was chosen in (startingPoint). The folder of a chosen file is remembered.
    std::optional<QString> openFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters);
    // The file-save dialog, starting as the open dialog does; it proposes the file name and asks
    // nothing itself when the chosen file exists (ChooseSavePath asks).
    std::optional<QString> saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                        const QStringList &filters);
    // A message box; returns the button pressed (Cancel, or NoButton for OK-only boxes, when the box
    // was closed by its close box or Escape).
    virtual QMessageBox::StandardButton
    message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // Keeps the last folder across runs in this file (one line, code page 932): read now, written
    // whenever a file is chosen in another folder. Without a file the folder is kept for this run only.
    void keepLastFolderIn(const QString &file);
    QString lastFolder() const { return m_lastFolder; }
    // Where a file dialog asked with proposed starts: proposed itself when it names an existing folder
    // or a file in one; a bare or lost file name in the last folder; nothing proposed, the last folder.
    QString startingPoint(const QString &proposed) const;

protected:
    // The dialogs themselves, asked with the starting point.
    virtual std::optional<QString> askOpenFileName(QWidget *parent, const QString &caption,
                                                   const QString &start, const QStringList &filters) = 0;
    virtual std::optional<QString> askSaveFileName(QWidget *parent, const QString &caption,
                                                   const QString &start, const QStringList &filters) = 0;

private:
    std::optional<QString> remembered(const std::optional<QString> &chosen);

    QString m_lastFolder;
    QString m_lastFolderFile;
};

// The folder of a document, for a file dialog to start in; empty for a document that has no file.
QString FolderOf(const QString &document);

// The file that keeps the file dialogs' last folder, in the folder of the program's files.
inline const QString LastFolderFileName = QStringLiteral("HYTFOLDER.DAT");

// The save dialog of dialogs, with the extension of its first filter entry added to a chosen name that
// has none: "NAME" chosen under "揚水試験ファイル (*.HYT)" is saved as "NAME.HYT", as the open dialogs
// and the series look for it; savedAs, when given, turns that name into the one written (the stratum
// editor's ".CLM"). When a file of the name written exists, the user is asked "上書きしますか" first:
// No (or closing the box) shows the dialog again with that name. Every save dialog of the program is
// asked through this.
std::optional<QString> ChooseSavePath(Dialogs &dialogs, QWidget *parent, const QString &caption,
                                      const QString &proposed, const QStringList &filters,
                                      const std::function<QString(const QString &)> &savedAs = {});

// The question before a file is replaced, and the title of its box for a dialog of that caption.
QString OverwriteQuestion(const QString &path);
QString OverwriteTitle(const QString &caption);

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
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;

protected:
    std::optional<QString> askOpenFileName(QWidget *parent, const QString &caption, const QString &start,
                                           const QStringList &filters) override;
    std::optional<QString> askSaveFileName(QWidget *parent, const QString &caption, const QString &start,
                                           const QStringList &filters) override;
};

// Sets up Qt's own file dialog as the program's open (save false) or save dialog: the filter entries
// with the first selected, the proposed file name or folder, no question of Qt's own when the chosen
// file exists (ChooseSavePath asks in the program's words).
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
        QString text;    // file dialogs: where the dialog starts (startingPoint); messages: the text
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

    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;

    std::vector<Asked> asked;
    int unanswered = 0;
    std::deque<std::variant<std::monostate, QString, QMessageBox::StandardButton>> answers;

protected:
    std::optional<QString> askOpenFileName(QWidget *parent, const QString &caption, const QString &start,
                                           const QStringList &filters) override;
    std::optional<QString> askSaveFileName(QWidget *parent, const QString &caption, const QString &start,
                                           const QStringList &filters) override;

private:
    std::optional<QString> fileAnswer(Asked::Kind kind, const QString &caption, const QString &proposed,
                                      const QStringList &filters);
};
