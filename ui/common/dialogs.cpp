// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeView>
#include <memory>

namespace {

// The patterns of a filter entry such as "すべてのファイル (*.*)", with "*.*" read as every file: Qt's
// pattern wants a dot in the name, while the entry is meant to list files without one too.
QStringList listedPatterns(const QString &filter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = inParentheses.match(filter);
    QStringList patterns =
        (m.hasMatch() ? m.captured(1) : filter).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool all = false;
    for (QString &p : patterns)
        if (p == QLatin1String("*.*")) {
            p = QStringLiteral("*");
            all = true;
        }
    return all ? patterns : QStringList();
}

void listAllFilesFor(QFileDialog &dialog, const QString &filter)
{
    const QStringList patterns = listedPatterns(filter);
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!patterns.isEmpty() && model) model->setNameFilters(patterns);
}

} // namespace

void SetUpFileDialog(QFileDialog &dialog, bool save, const QString &proposed, const QStringList &filters)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Room for the name, size, type and date columns.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(780, 460)));
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QFontMetrics fm(details->font());
        const int pad = fm.horizontalAdvance(QStringLiteral("00"));
        QHeaderView *header = details->header();
        const QString widest[] = {QStringLiteral("000.00 KiB"), QStringLiteral("平文テキストドキュメント"),
                                  QStringLiteral("00 Dec 0000 00:00:00")};
        for (int column = 1; column <= 3 && column < header->count(); ++column)
            header->resizeSection(column, fm.horizontalAdvance(widest[column - 1]) + pad);
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    listAllFilesFor(dialog, dialog.selectedNameFilter());
    // Choosing an entry: the dialog first applies the entry's own patterns (and in a save dialog puts
    // the entry's extension into the typed name, "*" for "*.*"); the all-files entry then lists every
    // file, and the name keeps the extension it had.
    auto *entries = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (entries && name) {
        auto typed = std::make_shared<QString>();
        QObject::connect(entries, &QComboBox::currentIndexChanged, name,
                         [name, typed] { *typed = name->text(); });
        QObject::connect(&dialog, &QFileDialog::filterSelected, name,
                         [&dialog, name, typed](const QString &filter) {
                             if (listedPatterns(filter).isEmpty()) return;
                             listAllFilesFor(dialog, filter);
                             if (dialog.acceptMode() == QFileDialog::AcceptSave && name->text() != *typed)
                                 name->setText(*typed);
                         });
    }
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (info.isDir()) {
            dialog.setDirectory(proposed);
        } else {
            if (info.dir().exists()) dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
}

QString WithFilterExtension(const QString &path, const QString &filter)
{
    static const QRegularExpression extension(QStringLiteral("\\(\\s*\\*(\\.[^*?\\s().]+)[\\s)]"));
    const QRegularExpressionMatch m = extension.match(filter);
    if (!m.hasMatch()) return path;
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
    return path + m.captured(1);
}

QStringList TestFileFilters()
{
    return {QStringLiteral("揚水試験ファイル (*.HYT)"), QStringLiteral("すべてのファイル (*.*)")};
}

std::optional<QString> ChooseSavePath(Dialogs &dialogs, QWidget *parent, const QString &caption,
                                      const QString &proposed, const QStringList &filters)
{
    std::optional<QString> path = dialogs.saveFileName(parent, caption, proposed, filters);
    if (path && !path->isEmpty() && !filters.isEmpty()) *path = WithFilterExtension(*path, filters.first());
    return path;
}

namespace {

std::optional<QString> runFileDialog(bool save, QWidget *parent, const QString &caption,
                                     const QString &proposed, const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    SetUpFileDialog(dialog, save, proposed, filters);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

} // namespace

std::optional<QString> SystemDialogs::openFileName(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QStringList &filters)
{
    return runFileDialog(false, parent, caption, proposed, filters);
}

std::optional<QString> SystemDialogs::saveFileName(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QStringList &filters)
{
    return runFileDialog(true, parent, caption, proposed, filters);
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
