// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/listpagescommand.h"

#include "cli/clioutput.h"
#include "list/depthprofilepage.h"
#include "list/listpages.h"
#include "sheet/drawingsurface.h"

bool WriteListPagesPdf(const QString &path, const ListState &list, bool perMetre, const QString &ownerLine,
                       int *pages, QString *error)
{
    InstallFontSubstitutions();
    PdfSurface pdf(path);
    ListPageState shown;
    StartListPages(shown, list.LineCount);
    *pages = PrintAllListPages(pdf, shown, list, perMetre, ownerLine);
    QString why;
    if (!pdf.finish(&why)) {
        *error = QStringLiteral("PDF を書き出せません") + (why.isEmpty() ? QString() : u'\n' + why);
        return false;
    }
    return true;
}

bool WriteDepthProfiles(const QString &path, const std::vector<BoreholeProfile> &profiles,
                        const QString &ownerLine, QString *error)
{
    InstallFontSubstitutions();
    QString why;
    if (IsPngName(path)) {
        ImageSurface image(QSizeF(A4WidthMm, A4HeightMm), 150.0);
        image.ScaleMode(MillimetreUnits);
        DrawDepthProfilePage(image, profiles.front(), ProfilePageText(1, 1), ownerLine);
        if (image.savePng(path, &why)) return true;
        *error = OutputNotWritten(path, why);
        return false;
    }
    PdfSurface pdf(path);
    PrintDepthProfiles(pdf, profiles, ownerLine);
    if (!pdf.finish(&why)) {
        *error = QStringLiteral("PDF を書き出せません") + (why.isEmpty() ? QString() : u'\n' + why);
        return false;
    }
    return true;
}
