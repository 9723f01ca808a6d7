// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard moves of the main window's entry boxes, as data: for every box the box that Enter, Down,
// Up, Shift+Right and Shift+Left move to (empty: the key does nothing). Boxes are named by their control
// names ("dept(0)", "t2(17)"); the masks of the boxes are the form's (EntryMask).
#pragma once

#include "core/controlname.h"
#include "core/entryform.h" // ProposedRateTime
#include "core/numbers.h"

#include <QString>

enum class MoveKey { Enter, Down, Up, ShiftRight, ShiftLeft };

struct BoxMoves
{
    QString enter, down, up, shiftRight, shiftLeft;
};

// The box that the key moves to from the box; empty when the key does nothing there.
QString MoveTarget(const QString &box, MoveKey key);

// True for the rate volume boxes q1(1..7): Enter there first proposes the next rate row's end time.
bool EnterProposesNextRateTime(const QString &box);
