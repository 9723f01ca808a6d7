// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version record, as the about box shows it: the project's version and its texts.
#pragma once

#include "core/programinfo.h"

#include <QString>

struct VersionRecord
{
    int Major;
    int Minor;
    int Revision;
    QString ProductName;
    QString FileDescription;
    QString CompanyName;
    QString LegalCopyright;
    QString Licence;
};

inline const VersionRecord ProgramVersion{
    ProgramVersionMajor,
    ProgramVersionMinor,
    ProgramVersionPatch,
    QStringLiteral("Hytrace"),
    QStringLiteral("簡易揚水試験（回復法）の透水係数を求め、\nデータシートと結果一覧表を作成します。"),
    QStringLiteral("Hytrace 開発グループ"),
    ProgramCopyright,
    ProgramLicenceName + QStringLiteral(" (") + ProgramLicenceId + u')',
};
