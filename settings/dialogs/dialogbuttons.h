// SPDX-License-Identifier: GPL-3.0-or-later
// The OK and Cancel buttons the settings dialogs end with.
#pragma once

#include <QString>
#include <Qt>

class QBoxLayout;
class QDialog;

// The dialog's "CmdOK" and "CmdCancel" with their captions, accepting and rejecting it, after a stretch:
// in a row along the dialog's foot (Qt::Horizontal) or a column at its side (Qt::Vertical).
QBoxLayout *OkCancelButtons(QDialog &dialog, const QString &okCaption, const QString &cancelCaption,
                            Qt::Orientation orientation);
