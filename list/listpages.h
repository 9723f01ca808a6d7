// SPDX-License-Identifier: GPL-3.0-or-later
// One page of the printed result list: where every text and line of the page stands, in millimetres
// from the table's top-left corner (the table lies 25 mm from the left and 30 mm from the top edge of
// the surface). The layout is worked out first and then drawn on the surface in use, preview or
// printer; both measure text in the same face at the same size.
#pragma once

#include "list/listpagestate.h"
#include "list/liststate.h"
#include "sheet/drawingsurface.h"

#include <QList>
#include <QString>

inline constexpr double ListLeftMargin = 25; // mm from the surface's left edge to the table
inline constexpr double ListTopMargin = 30;  // mm from the surface's top edge to the table
inline constexpr double ListTableWidth = 170;
inline constexpr double ListHeaderHeight = 10;
inline constexpr double ListRowHeight = 6;
// mm from the surface's top and left edges to the page text and the owner line: on a PDF and in the
// preview the surface is the whole paper, and a printer's unprintable margin is at most about 6 mm.
inline constexpr double ListEdgeClearance = 8;

inline const QString ListFace = QStringLiteral("ＭＳ ゴシック");
inline const QString ListVerticalFace = QStringLiteral("@ＭＳ ゴシック");

// Text extents in millimetres at a size in points (before the font scale).
class ListPageMeasure
{
public:
    virtual ~ListPageMeasure() = default;
    virtual double textWidth(const QString &face, double points, const QString &text) = 0;
    virtual double textHeight(const QString &face, double points, const QString &text) = 0;
};

// The bottom of the frame: the header band and one 6 mm row a row on the page.
double ListFrameBottom(int rowsOnPage);

// The page whose first line is state.FirstLine, in drawing order: page text, title, frame and header
// line, header texts, row texts, inner lines, the owner line upwards along the left edge. The title
// is fitted (or cut with "…") to the table's width; a depth or level above the ground (a negative
// value under "(GL-m)") is written "GL+" and its value. The items are those a recording surface keeps
// (texts, lines and boxes; no circles), with a text's size before the surface's font scale and without
// its extent (x2 and y2 stay 0), a line's or box's pen width in pixels.
QList<DrawnItem> LayoutListPage(const ListPageState &state, const ListState &list, bool perMetre,
                                const QString &ownerLine, ListPageMeasure &measure);

// Draws the page of state.FirstLine on the surface in use, whose unit the caller has made millimetres
// (a printer page, or the preview's user scale of the paper in millimetres): moves the origin to the
// table's corner, then every font size is multiplied by state.ListFontScale. Ends no document.
void DrawListPage(DrawingSurface &surface, const ListPageState &state, const ListState &list, bool perMetre,
                  const QString &ownerLine);

// The print queue's name of a page: the list's title with its blanks closed up, and the page text
// ("表 簡易揚水試験結果一覧 (1/3)"); "一覧表 (1/3)" for a list without a title.
QString ListPageDocName(const QString &title, const QString &pageText);
// Prints the page of firstLine on the printer surface as a document of its own: millimetres from the
// printable area's corner, font scale 1, frame pen 3, the page text of that page, named for the queue.
void PrintListPage(DrawingSurface &printer, const ListPageState &shown, int firstLine, const ListState &list,
                   bool perMetre, const QString &ownerLine);
// Prints every page (one page for an empty list), each a document of its own; the number of pages.
int PrintAllListPages(DrawingSurface &printer, const ListPageState &shown, const ListState &list,
                      bool perMetre, const QString &ownerLine);
