// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/dialogs.h"

#include "core/filenames.h"
#include "core/textfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeView>
#include <QUrl>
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

// The property of an open dialog that holds a file chosen by a name Qt cannot list.
const char *const ChosenByNote = "hytraceChosenByNote";

// Qt lists no name that is not UTF-8: files unpacked from a Windows archive keep code page 932 names
// and would be invisible. A note under the list names them; a click on one opens it by its name, and
// names that read as nothing at all are named with their bytes, with why they cannot be opened.
void noteNamesNotListed(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid) return;
    auto *note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("namesNotListed"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::RichText);
    note->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    auto folder = std::make_shared<QString>();
    auto show = [note, folder](const QString &shown) {
        *folder = shown;
        const NamesNotUtf8 names = NamesNotUtf8In(shown);
        QStringList lines;
        if (!names.cp932Files.isEmpty()) {
            QStringList links;
            for (const QString &name : names.cp932Files)
                links << QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)), name.toHtmlEscaped());
            lines << QStringLiteral("名前がシフトJIS のため一覧に出ないファイル (クリックで開きます): ") +
                         links.join(QStringLiteral("、"));
        }
        if (!names.cp932Folders.isEmpty())
            lines << QStringLiteral("名前がシフトJIS のため一覧に出ず、この画面では開けないフォルダ: ") +
                         names.cp932Folders.join(QStringLiteral("、")).toHtmlEscaped();
        if (!names.unreadable.isEmpty())
            lines << QStringLiteral("名前が UTF-8 でもシフトJIS でもないため開けないファイル: ") +
                         names.unreadable.join(QStringLiteral("、")).toHtmlEscaped();
        note->setText(lines.join(QStringLiteral("<br>")));
        note->setVisible(!lines.isEmpty());
    };
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, show);
    QObject::connect(note, &QLabel::linkActivated, &dialog, [&dialog, folder](const QString &link) {
        dialog.setProperty(ChosenByNote, QDir(*folder).filePath(QUrl::fromPercentEncoding(link.toLatin1())));
        static_cast<QDialog &>(dialog).done(QDialog::Accepted);
    });
    show(dialog.directory().absolutePath());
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
    if (!save) noteNamesNotListed(dialog);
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

QString OverwriteQuestion(const QString &path)
{
    return QStringLiteral("ファイル %1 は既にあります。\n\n上書きしますか。")
        .arg(QDir::toNativeSeparators(path));
}

QString OverwriteTitle(const QString &caption)
{
    return caption.isEmpty() ? QStringLiteral("名前を付けて保存") : caption;
}

std::optional<QString> ChooseSavePath(Dialogs &dialogs, QWidget *parent, const QString &caption,
                                      const QString &proposed, const QStringList &filters,
                                      const std::function<QString(const QString &)> &savedAs)
{
    QString start = proposed;
    for (;;) {
        std::optional<QString> path = dialogs.saveFileName(parent, caption, start, filters);
        if (!path || path->isEmpty()) return path;
        if (!filters.isEmpty()) *path = WithFilterExtension(*path, filters.first());
        if (savedAs) *path = savedAs(*path);
        if (!FileIsThere(*path)) return path;
        // A mistyped name must not replace another file unasked; No lets the user choose again.
        const auto answer =
            dialogs.message(parent, QMessageBox::Warning, OverwriteTitle(caption), OverwriteQuestion(*path),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) return path;
        start = *path;
    }
}

QString FolderOf(const QString &document)
{
    return document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
}

void Dialogs::keepLastFolderIn(const QString &file)
{
    m_lastFolderFile = file;
    QString text;
    if (file.isEmpty() || !ReadCp932File(file, &text)) return;
    const QString folder = text.section(u'\n', 0, 0).remove(u'\r');
    if (!folder.isEmpty()) m_lastFolder = folder;
}

QString Dialogs::startingPoint(const QString &proposed) const
{
    const bool lastThere = !m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir();
    if (proposed.isEmpty()) return lastThere ? m_lastFolder : QString();
    const QFileInfo info(proposed);
    if (info.isDir()) return proposed;
    // A name with a folder that is there starts in that folder; a bare name, or one whose folder is
    // gone, in the last folder.
    if (proposed.contains(u'/') && info.dir().exists()) return proposed;
    return lastThere ? QDir(m_lastFolder).filePath(info.fileName()) : proposed;
}

std::optional<QString> Dialogs::remembered(const std::optional<QString> &chosen)
{
    if (!chosen || chosen->isEmpty()) return chosen;
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (folder != m_lastFolder) {
        m_lastFolder = folder;
        // A folder the code page cannot carry, or a file that cannot be written, is kept for this run.
        if (!m_lastFolderFile.isEmpty()) WriteCp932File(m_lastFolderFile, folder + QStringLiteral("\r\n"));
    }
    return chosen;
}

std::optional<QString> Dialogs::openFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                             const QStringList &filters)
{
    return remembered(askOpenFileName(parent, caption, startingPoint(proposed), filters));
}

std::optional<QString> Dialogs::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                             const QStringList &filters)
{
    return remembered(askSaveFileName(parent, caption, startingPoint(proposed), filters));
}

namespace {

std::optional<QString> runFileDialog(bool save, QWidget *parent, const QString &caption,
                                     const QString &proposed, const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    SetUpFileDialog(dialog, save, proposed, filters);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString byNote = dialog.property(ChosenByNote).toString();
    if (!byNote.isEmpty()) return byNote;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

} // namespace

std::optional<QString> SystemDialogs::askOpenFileName(QWidget *parent, const QString &caption,
                                                      const QString &start, const QStringList &filters)
{
    return runFileDialog(false, parent, caption, start, filters);
}

std::optional<QString> SystemDialogs::askSaveFileName(QWidget *parent, const QString &caption,
                                                      const QString &start, const QStringList &filters)
{
    return runFileDialog(true, parent, caption, start, filters);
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

std::optional<QString> ScriptedDialogs::askOpenFileName(QWidget *, const QString &caption,
                                                        const QString &start, const QStringList &filters)
{
    return fileAnswer(Asked::Open, caption, start, filters);
}

std::optional<QString> ScriptedDialogs::askSaveFileName(QWidget *, const QString &caption,
                                                        const QString &start, const QStringList &filters)
{
    return fileAnswer(Asked::Save, caption, start, filters);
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
