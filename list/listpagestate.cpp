// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/listpagestate.h"

#include "sheet/textfit.h"

#include <algorithm>

int ListPageCount(int lineCount)
{
    return lineCount <= 0 ? 0 : (lineCount - 1) / LinesPerPage + 1;
}

int ListRowsOnPage(int lineCount)
{
    return std::clamp(lineCount, 0, LinesPerPage);
}

QString ListPageText(int firstLine, int pageCount)
{
    return QStringLiteral("(%1/%2)").arg(firstLine / LinesPerPage + 1).arg(pageCount);
}

void StartListPages(ListPageState &state, int lineCount)
{
    state.FirstLine = 0;
    state.PageCount = ListPageCount(lineCount);
    state.RowsOnPage = ListRowsOnPage(lineCount);
    state.PageText = ListPageText(state.FirstLine, state.PageCount);
}

bool PreviousListPage(ListPageState &state)
{
    if (state.FirstLine == 0) return false;
    state.FirstLine = std::max(0, state.FirstLine - LinesPerPage);
    state.PageText = ListPageText(state.FirstLine, state.PageCount);
    return true;
}

bool NextListPage(ListPageState &state, int lineCount)
{
    if (state.FirstLine + LinesPerPage >= lineCount) return false;
    state.FirstLine += LinesPerPage;
    state.PageText = ListPageText(state.FirstLine, state.PageCount);
    return true;
}

QList<int> ListPrintFirstLines(int lineCount)
{
    QList<int> firsts{0};
    for (int first = LinesPerPage; first < lineCount; first += LinesPerPage)
        firsts << first;
    return firsts;
}

double ColumnFontSize(const std::function<double(double points)> &widthAt, double widthMm)
{
    for (int halfPoints = 20; halfPoints >= 12; --halfPoints) {
        const double points = halfPoints / 2.0;
        if (widthAt(points) <= widthMm) return points;
    }
    return 6;
}

ColumnText FitToColumn(const QString &text, double widthMm,
                       const std::function<double(const QString &text, double points)> &widthAt)
{
    const double points = text.size() > LongestPlacedText
                              ? 6
                              : ColumnFontSize([&](double pt) { return widthAt(text, pt); }, widthMm);
    return {FitToWidth(text, widthMm, [&](const QString &t) { return widthAt(t, points); }), points};
}
