// SPDX-License-Identifier: GPL-3.0-or-later
// The object name of one control of a control array: the base name and the row's index, as the forms
// this program replaces named them ("t2" and 17 give "t2(17)"). Windows, the entry form and the tests
// find the controls by these names.
#pragma once

#include <QLatin1String>
#include <QString>

inline QString ControlName(const char *base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}
