// SPDX-License-Identifier: GPL-3.0-or-later
// Who made the program and under which licence, and the text both programs print for --version.
#pragma once

#include "core/programversion.h"

#include <QString>

inline const QString ProgramCopyright = QStringLiteral("Copyright (C) 2026 Hytrace 開発グループ");
// The licence by its SPDX identifier, and in words.
inline const QString ProgramLicenceId = QStringLiteral("GPL-3.0-or-later");
inline const QString ProgramLicenceName = QStringLiteral("GNU 一般公衆利用許諾書 第3版またはそれ以降");

// What `PROGRAM --version` prints: "PROGRAM VERSION" on its first line ("hytrace 1.0.0"), then the
// copyright and the licence, each line ended by "\n".
QString VersionText(const QString &program);
