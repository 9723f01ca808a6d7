#include "dialogs.h"

#include <QFileDialog>

namespace {

std::optional<QString> runFileDialog(QFileDialog::AcceptMode mode, QWidget *parent, const QString &caption,
                                     const QString &proposed, const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (info.isDir()) {
            dialog.setDirectory(proposed);
        } else {
            if (info.dir().exists()) dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

} // namespace

std::optional<QString> SystemDialogs::openFileName(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QStringList &filters)
{
    return runFileDialog(QFileDialog::AcceptOpen, parent, caption, proposed, filters);
}

std::optional<QString> SystemDialogs::saveFileName(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QStringList &filters)
{
    return runFileDialog(QFileDialog::AcceptSave, parent, caption, proposed, filters);
}

QMessageBox::StandardButton SystemDialogs::message(QWidget *parent, QMessageBox::Icon icon,
                                                   const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

std::optional<QString> ScriptedDialogs::fileAnswer(Asked::Kind kind, const QString &caption,
                                                   const QString &proposed, const QStringList &filters)
{
    asked.push_back({kind, caption, proposed, filters, QMessageBox::NoIcon, {}});
    if (answers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    const auto answer = answers.front();
    answers.pop_front();
    if (const QString *path = std::get_if<QString>(&answer)) return *path;
    if (!std::holds_alternative<std::monostate>(answer))
        ++unanswered; // a button was queued where a file dialog came
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::openFileName(QWidget *, const QString &caption,
                                                     const QString &proposed, const QStringList &filters)
{
    return fileAnswer(Asked::Open, caption, proposed, filters);
}

std::optional<QString> ScriptedDialogs::saveFileName(QWidget *, const QString &caption,
                                                     const QString &proposed, const QStringList &filters)
{
    return fileAnswer(Asked::Save, caption, proposed, filters);
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget *, QMessageBox::Icon icon, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton)
{
    asked.push_back({Asked::Message, title, text, {}, icon, buttons});
    const QMessageBox::StandardButton closed =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::NoButton;
    if (answers.empty()) {
        ++unanswered;
        return closed;
    }
    const auto answer = answers.front();
    answers.pop_front();
    if (const auto *button = std::get_if<QMessageBox::StandardButton>(&answer)) return *button;
    ++unanswered; // a file answer was queued where a message box came
    return closed;
}
