// SPDX-License-Identifier: GPL-3.0-or-later
// Paging of the printed result list: 38 list lines a page, the page text "(1/3)", the first line of
// the page shown, and the size at which a stratum text fits its column.
#pragma once

#include <QList>
#include <QString>
#include <functional>

inline constexpr int LinesPerPage = 38;

struct ListPageState
{
    int PageCount = 0;        // pages of the list; 0 for an empty list
    int RowsOnPage = 0;       // rows drawn on every page: the smaller of the line count and 38
    int FirstLine = 0;        // list line at the top of the page shown
    QString PageText;         // "(page/PageCount)"
    double ListFontScale = 1; // factor on every font size: preview width / paper width, 1 on paper
    int ListFrameWidth = 3;   // pen of the outer frame and header line: 2 preview, 3 printer
};

int ListPageCount(int lineCount);
int ListRowsOnPage(int lineCount);
QString ListPageText(int firstLine, int pageCount);

// The state of a list whose first page is shown: FirstLine 0, RowsOnPage, PageCount, PageText.
void StartListPages(ListPageState &state, int lineCount);
// Paging; false (nothing changes) at the first or the last page.
bool PreviousListPage(ListPageState &state);
bool NextListPage(ListPageState &state, int lineCount);
// The first lines of the pages that printing all pages prints: 0, 38, 76, ... below the line count,
// and 0 alone for an empty list.
QList<int> ListPrintFirstLines(int lineCount);

// The stratum text starts at 124 mm and keeps 1 mm clear of the frame at 170.
inline constexpr double StratumColumnWidthMm = 45;
// The size for a text of a column widthMm wide: the first of 10, 9.5, 9 ... 6 points at which
// widthAt(size) is at most widthMm, and 6 points when it is wider even then.
double ColumnFontSize(const std::function<double(double points)> &widthAt, double widthMm);

// A text in a column widthMm wide: at ColumnFontSize's size, cut with "…" there when it is too wide even
// at 6 points (FitToWidth). A text longer than any place holds is cut at 6 points without being
// measured whole. widthAt measures a text at a size in points.
struct ColumnText
{
    QString text;
    double points = 10;
};
ColumnText FitToColumn(const QString &text, double widthMm,
                       const std::function<double(const QString &text, double points)> &widthAt);
