// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/frmhelp.h"

#include "core/textfile.h"
#include "help/apptitle.h"
#include "ui/common/windowkeys.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

QString UsageTextOfContents(const QString &contents)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = contents.split(lineEnd);
    // The end of the last line is not the start of another.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString UsageText(const QString &appFolder)
{
    const QString path = appFolder + UsageTextFileName;
    QString contents;
    if (QFileInfo(path).isFile() && ReadCp932File(path, &contents)) return UsageTextOfContents(contents);
    return QStringLiteral("HYTreadme.txtファイルがありません。\r\n"
                          "Hytrace.exeと同じフォルダにHYTreadme.txtファイルをコピーしてください。");
}

FrmHelp::FrmHelp(const QString &appFolder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(ApplicationTitle + QStringLiteral("の使用方法"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TxbHelpStr"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setTabChangesFocus(true);
    // A plain text laid out with blanks: a fixed-pitch face, full-width characters two places wide.
    QFont face(QStringLiteral("IPAGothic"), 10);
    face.setStyleHint(QFont::TypeWriter);
    m_text->setFont(face);

    auto *close = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    close->setObjectName(QStringLiteral("Command1"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    m_text->clear();
    QString shown = UsageText(appFolder);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);

    setFixedSize(720, 540);
}

FrmHelp *ShowHelp(QPointer<FrmHelp> &window, const QString &appFolder, QWidget *parent)
{
    FrmHelp &shown = OpenWindow(window, [&] { return new FrmHelp(appFolder, parent); });
    BringToFront(shown);
    return &shown;
}
