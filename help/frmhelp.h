// SPDX-License-Identifier: GPL-3.0-or-later
// The usage-text window: shows "HYTreadme.txt" of the program folder. The text can be edited in the
// window but is never written back.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QPlainTextEdit;

inline const QString UsageTextFileName = QStringLiteral("HYTreadme.txt");

// The text of a usage file's contents: every line followed by CR LF, in file order, the last line too.
// CR LF, CR and LF each end a line.
QString UsageTextOfContents(const QString &contents);

// The usage text of the program folder (ending in "/"), or the two-line message when the file is
// missing or cannot be read as code page 932.
QString UsageText(const QString &appFolder);

class FrmHelp : public QDialog
{
    Q_OBJECT
public:
    explicit FrmHelp(const QString &appFolder, QWidget *parent = nullptr);

private:
    QPlainTextEdit *m_text = nullptr;
};

// Shows the usage-text window held in window (OpenWindow), modeless, over parent; the open one comes to
// the front.
FrmHelp *ShowHelp(QPointer<FrmHelp> &window, const QString &appFolder, QWidget *parent);
