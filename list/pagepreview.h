// SPDX-License-Identifier: GPL-3.0-or-later
// What the page previews of the result list window share (the list pages, the depth profiles): the
// strip of paging, printing and zoom buttons over the zoomable page, and the opening geometry, the
// page picture in the paper's proportions at 90 % of the screen's height.
#pragma once

#include <QColor>
#include <QSize>
#include <QSizeF>
#include <array>
#include <memory>

class DrawingSurface;
class ImageSurface;
class PageView;
class QLineEdit;
class QPushButton;
class QWidget;

// The buttons "前ページ(&B)", "次ページ(&N)", "表示頁印刷(&P)", "全頁印刷(&A)", "閉じる(&C)" (object names
// Command1(0..4)) with the page text PText1 after the second, and the zoom buttons of the page; the
// strip above the page fills the window. The close button closes it.
struct PreviewStrip
{
    std::array<QPushButton *, 5> buttons{};
    QLineEdit *pageText = nullptr;
};
PreviewStrip BuildPreviewStrip(QWidget &window, PageView &page);

// The preview's paper and picture as the window opens.
struct PreviewPaper
{
    QSize pagePixels;     // the page picture at zoom 1
    double dpi = 96;      // of the screen
    double fontScale = 1; // the picture's width over the paper's: the factor on every font size
    QSizeF paperMm;
};

// Sizes and centres the window (its strip above a page picture of the paper's proportions at 90 % of
// the screen's height) and sets the printer's unit to millimetres. A printer that reports no paper is
// taken as A4.
PreviewPaper SizePreviewWindow(QWidget &window, DrawingSurface &printer);

// An image of the paper of that many pixels, in millimetres of the paper from its corner.
std::unique_ptr<ImageSurface> PaperSurface(const PreviewPaper &paper, QSize pixels, const QColor &background);
