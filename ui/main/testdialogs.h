// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's open and save steps for test files: the file dialogs with the test-file filters,
// the read into the record and the write of the record as the window counts its rows.
#pragma once

#include "core/analysis.h"
#include "core/session.h"
#include "ui/common/dialogs.h"

#include <QStringList>

class Dialogs;
class QWidget;

enum class SaveOutcome {
    Saved,
    Cancelled, // the save dialog was cancelled
    Failed,    // the file was not written (a message has told why when the test cannot be encoded)
};

// Open dialog and read (OpenTestFile). A cancelled dialog sets OpenCancelled, silently, and leaves the
// record and the paths as they were.
void OpenTestDialog(Session &session, Dialogs &dialogs, QWidget *parent);
// The read of the open step, for a file chosen in the dialog or named on the command line. On success
// CurrentFilePath, PromptPath and DocumentPath become the path and OpenCancelled is false; a failed read
// sets OpenCancelled, leaves the record and the paths as they were and says which file and why.
void OpenTestFile(Session &session, Dialogs &dialogs, QWidget *parent, const QString &path);
// The message of a test file that could not be opened: the file and the reader's reason.
QString TestNotOpenedText(const QString &path, const QString &why);

// Save dialog proposing DocumentPath (CurrentFilePath for a test that has no file yet); a chosen name,
// with ".HYT" added when it has no extension, becomes DocumentPath and PromptPath and the test is written
// there (SaveAtDocumentPath).
SaveOutcome SaveTestDialog(Session &session, Dialogs &dialogs, QWidget *parent, const WindowFill &fill);

// Recounts the rows from the window and writes the test to DocumentPath, without a dialog. A test whose
// texts the file cannot carry is refused with a message naming the field, and nothing is written; any
// other failure is silent. The earlier file is never damaged.
bool SaveAtDocumentPath(Session &session, Dialogs &dialogs, QWidget *parent, const WindowFill &fill);

inline const QString MainCaption = QStringLiteral("簡易揚水試験");
// Why insert refuses while the last recovery row holds a reading.
inline const QString LastRecoveryRowFullText =
    QStringLiteral("最後の行 (30) に回復水位の読みがあるため、行を挿入できません。\n"
                   "挿入すると、その読みが失われます。先に不要な行を削除してください。");
// The name of a test that has no file yet, in the caption and the save prompt.
inline const QString NewTestName = QStringLiteral("新規データ");
