// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli convert: reads a test file of any variant and writes it as "HYT002".
#pragma once

#include <QStringList>

int RunConvert(const QStringList &args);
