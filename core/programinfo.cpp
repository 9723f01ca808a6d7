// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/programinfo.h"

QString VersionText(const QString &program)
{
    return program + u' ' + ProgramVersionText + u'\n' + ProgramCopyright + u'\n' +
           QStringLiteral("ライセンス: %1 (%2) <https://www.gnu.org/licenses/gpl-3.0.html>\n")
               .arg(ProgramLicenceId, ProgramLicenceName) +
           QStringLiteral("これはフリーソフトウェアです。このライセンスの条件の下で変更と再頒布ができます。\n"
                          "法律の許す限り、無保証です。\n");
}
