#include "testdialogs.h"

#include "dialogs.h"
#include "testfile.h"
#include "textfile.h"

void OpenTestDialog(Session &session, Dialogs &dialogs, QWidget *parent)
{
    const auto path = dialogs.openFileName(parent, QString(), QString(), TestFileFilters());
    if (!path) {
        session.document.OpenCancelled = true;
        return;
    }
    OpenTestFile(session, *path);
}

void OpenTestFile(Session &session, const QString &path)
{
    DocumentState &doc = session.document;
    if (!ReadTestFile(path, session.test).ok) {
        doc.OpenCancelled = true;
        return;
    }
    doc.CurrentFilePath = path;
    doc.PromptPath = path;
    doc.DocumentPath = path;
    doc.OpenCancelled = false;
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
    QString why;
    const QString text = TestFileText(session.test, &why);
    if (text.isEmpty()) {
        dialogs.message(parent, QMessageBox::Warning, MainCaption, why, QMessageBox::Ok);
        return false;
    }
    return WriteCp932File(session.document.DocumentPath, text);
}
