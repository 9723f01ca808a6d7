// SPDX-License-Identifier: GPL-3.0-or-later
// The number boxes of every window. A Japanese input method types full-width digits, "．", "－" and
// "＋"; a number box reads them as their ASCII counterparts, and leaving the box writes them so before
// its mask rewrites the text.
#pragma once

#include "core/numbers.h"

#include <QString>
#include <optional>

class QLineEdit;

// Leaving a number box: rewrites its text as above when that changes it (the rewrite is a change of the
// box and runs its change rule).
void LeaveNumberBox(QLineEdit *box, std::optional<Mask> mask);
