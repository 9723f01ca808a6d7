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
    if (!pdf.finish()) {
        *error = QStringLiteral("PDF を書き出せません");
        return false;
    }
    return true;
}
