// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/resultlist.h"

#include "core/session.h"
#include "list/listpages.h"
#include "sheet/drawingsurface.h"
#include "sheet/printersurface.h"
#include "ui/common/pageview.h"
#include "ui/common/windowkeys.h"

#include <QLineEdit>
#include <QPushButton>

ResultList::ResultList(Session &session, ListState &list, DrawingSurface &printer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_session(session), m_list(list), m_printer(printer)
{
    build();
}

ResultList::ResultList(Session &session, ListState &list, std::unique_ptr<DrawingSurface> printer,
                       QWidget *parent)
    : ResultList(session, list, *printer, parent)
{
    m_ownedPrinter = std::move(printer);
}

void ResultList::build()
{
    setObjectName(QStringLiteral("ResultList"));
    setWindowTitle(ResultListCaption);
    CloseOnEscape(*this);

    m_page = new PageView([this](double zoom, QSize size) { return drawZoomed(zoom, size); }, this);
    m_strip = BuildPreviewStrip(*this, *m_page);
    connect(m_strip.buttons[0], &QPushButton::clicked, this, &ResultList::previousPage);
    connect(m_strip.buttons[1], &QPushButton::clicked, this, &ResultList::nextPage);
    connect(m_strip.buttons[2], &QPushButton::clicked, this, &ResultList::printShownPage);
    connect(m_strip.buttons[3], &QPushButton::clicked, this, &ResultList::printAllPages);
}

ResultList::~ResultList() = default;

DrawingSurface &ResultList::previewSurface()
{
    return *m_surface;
}

void ResultList::openPreview()
{
    lockA4();
    m_paper = SizePreviewWindow(*this, m_printer);
    m_surface = pageSurface(m_paper.pagePixels);
    startFirstPage();
    m_page->setPageSize(m_paper.pagePixels);
    show();
}

std::unique_ptr<ImageSurface> ResultList::pageSurface(QSize pixels) const
{
    return PaperSurface(m_paper, pixels, palette().color(QPalette::Window));
}

QImage ResultList::drawZoomed(double zoom, QSize size) const
{
    if (!m_surface) return {};
    if (zoom == 1 && size == m_surface->image().size()) return m_surface->image();
    // The page shown, drawn again at the zoom; the preview's own picture stays as the list drew it.
    ListPageState page = m_state;
    page.ListFrameWidth = 2;
    page.ListFontScale = m_paper.fontScale * zoom;
    const std::unique_ptr<ImageSurface> surface = pageSurface(size);
    DrawListPage(*surface, page, m_list, m_session.ratesPerMetre(), m_session.OwnerLine);
    return surface->image();
}

void ResultList::lockA4()
{
    if (m_session.settings.locksA4Portrait()) LockA4Portrait(m_printer);
}

void ResultList::showNewList()
{
    if (!m_surface) {
        openPreview();
        return;
    }
    lockA4();
    startFirstPage();
    BringToFront(*this);
}

void ResultList::startFirstPage()
{
    StartListPages(m_state, m_list.LineCount);
    drawShown();
}

void ResultList::drawShown()
{
    m_state.ListFrameWidth = 2;
    m_state.ListFontScale = m_paper.fontScale;
    m_strip.pageText->setText(m_state.PageText);
    m_surface->Cls();
    DrawListPage(*m_surface, m_state, m_list, m_session.ratesPerMetre(), m_session.OwnerLine);
    m_page->redraw();
}

void ResultList::previousPage()
{
    if (m_surface && PreviousListPage(m_state)) drawShown();
}

void ResultList::nextPage()
{
    if (m_surface && NextListPage(m_state, m_list.LineCount)) drawShown();
}

void ResultList::printShownPage()
{
    PrintListPage(m_printer, m_state, m_state.FirstLine, m_list, m_session.ratesPerMetre(),
                  m_session.OwnerLine);
}

void ResultList::printAllPages()
{
    PrintAllListPages(m_printer, m_state, m_list, m_session.ratesPerMetre(), m_session.OwnerLine);
}

std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         std::function<std::unique_ptr<DrawingSurface>()> makePrinter)
{
    auto preview = std::make_shared<QPointer<ResultList>>();
    return [preview, owner, &session, &list, makePrinter = std::move(makePrinter)] {
        OpenWindow(*preview, [&] {
            return new ResultList(session, list, makePrinter(), owner);
        }).showNewList();
    };
}

std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         PrinterLayer &printer)
{
    return PrintedListCommand(session, list, owner,
                              [&printer] { return std::make_unique<PrinterSurface>(printer); });
}
