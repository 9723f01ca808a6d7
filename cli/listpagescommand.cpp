// SPDX-License-Identifier: GPL-3.0-or-later
#include "listpagescommand.h"

#include "drawingsurface.h"
#include "listpages.h"

bool WriteListPagesPdf(const QString &path, const ListState &list, int16_t perMetreRate,
                       const QString &ownerLine, int *pages, QString *error)
{
    InstallFontSubstitutions();
    PdfSurface pdf(path);
    ListPageState shown;
    StartListPages(shown, list.LineCount);
    *pages = PrintAllListPages(pdf, shown, list, perMetreRate, ownerLine);
    QString why;
    if (!pdf.finish(&why)) {
        *error = QStringLiteral("PDF を書き出せません") + (why.isEmpty() ? QString() : u'\n' + why);
        return false;
    }
    return true;
}
