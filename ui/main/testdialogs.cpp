// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/testdialogs.h"

#include "core/testfile.h"
#include "core/textfile.h"
#include "ui/common/dialogs.h"

void OpenTestDialog(Session &session, Dialogs &dialogs, QWidget *parent)
{
    // The dialog starts in the folder of the test shown, else in the folder used last.
    const auto path =
        dialogs.openFileName(parent, QString(), FolderOf(session.document.DocumentPath), TestFileFilters());
    if (!path) {
        session.document.OpenCancelled = true;
        return;
    }
    OpenTestFile(session, dialogs, parent, *path);
}

void OpenTestFile(Session &session, Dialogs &dialogs, QWidget *parent, const QString &path)
{
    DocumentState &doc = session.document;
    const TestFileReadResult read = ReadTestFile(path, session.test);
    if (!read.ok) {
        doc.OpenCancelled = true;
        dialogs.message(parent, QMessageBox::Warning, MainCaption, TestNotOpenedText(path, read.error),
                        QMessageBox::Ok);
        return;
    }
    doc.CurrentFilePath = path;
    doc.PromptPath = path;
    doc.DocumentPath = path;
    doc.OpenCancelled = false;
}

QString TestNotOpenedText(const QString &path, const QString &why)
{
    // The reader's reason names the file when the file itself could not be read, not when its items
    // are wrong.
    QString text = QStringLiteral("試験ファイルを開けませんでした。\n") + why;
    if (!why.contains(path)) text += u'\n' + path;
    return text;
}

SaveOutcome SaveTestDialog(Session &session, Dialogs &dialogs, QWidget *parent, const WindowFill &fill)
{
    DocumentState &doc = session.document;
    // The dialog starts from the test's own file; a test that has none yet from the file read last.
    const QString proposed = doc.DocumentPath.isEmpty() ? doc.CurrentFilePath : doc.DocumentPath;
    const auto path = ChooseSavePath(dialogs, parent, QString(), proposed, TestFileFilters());
    if (!path) return SaveOutcome::Cancelled;
    doc.DocumentPath = *path;
    doc.PromptPath = *path;
    return SaveAtDocumentPath(session, dialogs, parent, fill) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool SaveAtDocumentPath(Session &session, Dialogs &dialogs, QWidget *parent, const WindowFill &fill)
{
    DeriveFromWindow(session.test, session.analysis, fill);
    // The result texts of this test, not those of whatever was analysed last.
    StoreResultTexts(session.test, session.analysis);
    QString why;
    const QString text = TestFileText(session.test, &why);
    if (text.isEmpty()) {
        dialogs.message(parent, QMessageBox::Warning, MainCaption, why, QMessageBox::Ok);
        return false;
    }
    return WriteCp932File(session.document.DocumentPath, text);
}
