// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialogs/dialogbuttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QBoxLayout *OkCancelButtons(QDialog &dialog, const QString &okCaption, const QString &cancelCaption,
                            Qt::Orientation orientation)
{
    auto *ok = new QPushButton(okCaption, &dialog);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto *cancel = new QPushButton(cancelCaption, &dialog);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons =
        new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}
