// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard moves of the main window's entry boxes, as data: for every box the box that Enter, Down,
// Up, Shift+Right and Shift+Left move to (empty: the key does nothing), and the display mask a box
// applies when it is left. Boxes are named by their control names ("dept(0)", "t2(17)").
#pragma once

#include "entryform.h" // ProposedRateTime, the masks of the boxes
#include "numbers.h"

#include <QString>
#include <optional>

enum class MoveKey { Enter, Down, Up, ShiftRight, ShiftLeft };

struct BoxMoves
{
    QString enter, down, up, shiftRight, shiftLeft;
};

// "t2" and 17 give "t2(17)".
QString ControlName(const char *base, int index);

// The box that the key moves to from the box; empty when the key does nothing there.
QString MoveTarget(const QString &box, MoveKey key);

// True for the rate volume boxes q1(1..7): Enter there first proposes the next rate row's end time.
bool EnterProposesNextRateTime(const QString &box);

// The mask a box applies when it is left; nullopt for boxes without one.
std::optional<Mask> BoxMask(const QString &box);

// True for the boxes that hold a number: every entry box but the survey name and the borehole number.
bool IsNumberBox(const QString &box);
