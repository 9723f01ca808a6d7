// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/numberbox.h"

#include <QLineEdit>

void LeaveNumberBox(QLineEdit *box, std::optional<Mask> mask)
{
    const QString shown = LeftNumberBoxText(box->text(), mask);
    if (shown != box->text()) box->setText(shown);
}
