#include "testdialogs.h"

#include "dialogs.h"
#include "testfile.h"
#include "textfile.h"

QStringList TestFileFilters()
{
    return {QStringLiteral("揚水試験ファイル (*.HYT)"), QStringLiteral("すべてのファイル (*.*)")};
}

void OpenTestDialog(Session &session, Dialogs &dialogs, QWidget *parent)
{
    DocumentState &doc = session.document;
    const auto path = dialogs.openFileName(parent, QString(), QString(), TestFileFilters());
    if (!path || !ReadTestFile(*path, session.test).ok) {
        doc.OpenCancelled = 1;
        return;
    }
    doc.CurrentFilePath = *path;
    doc.PromptPath = *path;
    doc.DocumentPath = *path;
    doc.OpenCancelled = 0;
}

SaveOutcome SaveTestDialog(Session &session, Dialogs &dialogs, QWidget *parent, const WindowFill &fill)
{
    DocumentState &doc = session.document;
    const auto path = dialogs.saveFileName(parent, QString(), doc.CurrentFilePath, TestFileFilters());
    if (!path) return SaveOutcome::Cancelled;
    doc.DocumentPath = *path;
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
