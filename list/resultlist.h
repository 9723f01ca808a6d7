// SPDX-License-Identifier: GPL-3.0-or-later
// The list preview "プレビュー (データシート)": the printed result list page by page at screen size,
// with paging and printing of the page shown or of all pages, each page a print document of its own.
// The user can zoom the page shown.
#pragma once

#include "list/listpagestate.h"
#include "list/liststate.h"
#include "list/pagepreview.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DrawingSurface;
class ImageSurface;
class PageView;
struct Session;

class ResultList : public QWidget
{
    Q_OBJECT
public:
    // printer: the printer surface in use; it outlives the window.
    ResultList(Session &session, ListState &list, DrawingSurface &printer, QWidget *parent = nullptr);
    // The window with a printer surface of its own.
    ResultList(Session &session, ListState &list, std::unique_ptr<DrawingSurface> printer,
               QWidget *parent = nullptr);
    ~ResultList() override;

    // The opening steps: size to the paper's proportions at 90 % of the screen's height, A4 portrait
    // when locked, millimetres on the printer, the first page drawn; then shown.
    void openPreview();
    // An evaluation ended while the window is open: the list is shown anew from its first page, and
    // the window comes to the front.
    void showNewList();

    // The buttons.
    void previousPage();
    void nextPage();
    void printShownPage();
    void printAllPages();

    const ListPageState &pageState() const { return m_state; }
    // The preview's picture as drawn last (the page in millimetres of the paper), at the window's
    // opening size.
    DrawingSurface &previewSurface();
    // The zoomable page the picture is shown in (zoom 1: the preview's picture).
    PageView &pageView() const { return *m_page; }

private:
    void build();
    void startFirstPage();
    void drawShown();
    void lockA4();
    // An image of the paper of that many pixels, in millimetres of the paper.
    std::unique_ptr<ImageSurface> pageSurface(QSize pixels) const;
    // The page shown drawn again at a zoom.
    QImage drawZoomed(double zoom, QSize size) const;

    Session &m_session;
    ListState &m_list;
    std::unique_ptr<DrawingSurface> m_ownedPrinter;
    DrawingSurface &m_printer;
    ListPageState m_state;
    PreviewPaper m_paper; // its fontScale is the preview's ListFontScale, kept for the redraws after printing
    std::unique_ptr<ImageSurface> m_surface;
    PageView *m_page = nullptr;
    PreviewStrip m_strip;
};

inline const QString ResultListCaption = QStringLiteral("プレビュー (データシート)");

class PrinterLayer;

// The command of a printed list ready in the result list window ("一覧表印刷(&P)"): the preview opens,
// or, when it is open already, shows the new list. The preview is a window of its own over owner and
// prints on a surface made by makePrinter (by default on the printer in use).
std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         std::function<std::unique_ptr<DrawingSurface>()> makePrinter);
std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         PrinterLayer &printer);
