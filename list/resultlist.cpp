// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultlist.h"

#include "drawingsurface.h"
#include "listpages.h"
#include "pageview.h"
#include "printersurface.h"
#include "session.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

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
    setAttribute(Qt::WA_DeleteOnClose);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(4, 4, 4, 4);
    const QString captions[5] = {QStringLiteral("前ページ(&B)"), QStringLiteral("次ページ(&N)"),
                                 QStringLiteral("表示頁印刷(&P)"), QStringLiteral("全頁印刷(&A)"),
                                 QStringLiteral("閉じる(&C)")};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAutoDefault(false);
        m_buttons[static_cast<size_t>(i)] = b;
        strip->addWidget(b);
        if (i == 1) {
            m_pageText = new QLineEdit(this);
            m_pageText->setObjectName(QStringLiteral("PText1"));
            m_pageText->setAlignment(Qt::AlignCenter);
            m_pageText->setReadOnly(true);
            m_pageText->setFocusPolicy(Qt::NoFocus);
            m_pageText->setFixedWidth(
                m_pageText->fontMetrics().horizontalAdvance(QStringLiteral("(000/000)")) + 16);
            strip->addWidget(m_pageText);
        }
    }
    strip->addStretch();
    m_page = new PageView([this](double zoom, QSize size) { return drawZoomed(zoom, size); }, this);
    for (auto which : {PageView::ZoomIn, PageView::ZoomOut, PageView::FitWidth, PageView::FitWholePage})
        strip->addWidget(m_page->makeButton(which, this));
    column->addLayout(strip);
    column->addWidget(m_page);

    connect(m_buttons[0], &QPushButton::clicked, this, &ResultList::previousPage);
    connect(m_buttons[1], &QPushButton::clicked, this, &ResultList::nextPage);
    connect(m_buttons[2], &QPushButton::clicked, this, &ResultList::printShownPage);
    connect(m_buttons[3], &QPushButton::clicked, this, &ResultList::printAllPages);
    connect(m_buttons[4], &QPushButton::clicked, this, &QWidget::close);
}

ResultList::~ResultList() = default;

DrawingSurface &ResultList::previewSurface()
{
    return *m_surface;
}

void ResultList::openPreview()
{
    // The page picture gets the paper's proportions at 90 % of the screen's height.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    lockA4();
    // The paper in twips; a printer that reports no paper is taken as A4.
    double paperW = m_printer.Width(), paperH = m_printer.Height();
    if (!(paperW > 0 && paperH > 0)) {
        paperW = A4WidthMm / MmPerInch * TwipsPerInch;
        paperH = A4HeightMm / MmPerInch * TwipsPerInch;
    }
    const QSize strip = layout()->itemAt(0)->sizeHint();
    const int pageHeight =
        std::max(100, static_cast<int>(screen->geometry().height() * 0.9) - strip.height());
    const int pageWidth = std::max(70, static_cast<int>(pageHeight * paperW / paperH));
    // The window starts at the page's size (or the buttons' width); a larger one shows more of a
    // zoomed page.
    resize(std::max(pageWidth, strip.width()), pageHeight + strip.height());
    setMinimumSize(strip.width(), strip.height() + 100);
    move(screen->geometry().center() - rect().center());

    m_dpi = screen->logicalDotsPerInchX();
    m_previewScale = pageWidth * TwipsPerInch / m_dpi / paperW;
    m_printer.ScaleMode(6);
    m_paperMm = QSizeF(paperW, paperH) / TwipsPerInch * MmPerInch;
    m_surface = pageSurface(QSize(pageWidth, pageHeight));
    startFirstPage();
    m_page->setPageSize(QSize(pageWidth, pageHeight));
    show();
}

std::unique_ptr<ImageSurface> ResultList::pageSurface(QSize pixels) const
{
    // The user scale of the whole paper in millimetres, its origin at the paper's corner.
    auto surface = std::make_unique<ImageSurface>(pixels, m_dpi, 1, palette().color(QPalette::Window));
    surface->ScaleWidth(m_paperMm.width());
    surface->ScaleHeight(m_paperMm.height());
    return surface;
}

QImage ResultList::drawZoomed(double zoom, QSize size) const
{
    if (!m_surface) return {};
    if (zoom == 1 && size == m_surface->image().size()) return m_surface->image();
    // The page shown, drawn again at the zoom; the preview's own picture stays as the list drew it.
    ListPageState page = m_state;
    page.ListFrameWidth = 2;
    page.ListFontScale = m_previewScale * zoom;
    const std::unique_ptr<ImageSurface> surface = pageSurface(size);
    DrawListPage(*surface, page, m_list, m_session.PerMetreRate, m_session.OwnerLine);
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
    show();
    raise();
    activateWindow();
}

void ResultList::startFirstPage()
{
    StartListPages(m_state, m_list.LineCount);
    drawShown();
}

void ResultList::drawShown()
{
    m_state.ListFrameWidth = 2;
    m_state.ListFontScale = m_previewScale;
    m_pageText->setText(m_state.PageText);
    m_surface->Cls();
    DrawListPage(*m_surface, m_state, m_list, m_session.PerMetreRate, m_session.OwnerLine);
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
    PrintListPage(m_printer, m_state, m_state.FirstLine, m_list, m_session.PerMetreRate, m_session.OwnerLine);
}

void ResultList::printAllPages()
{
    PrintAllListPages(m_printer, m_state, m_list, m_session.PerMetreRate, m_session.OwnerLine);
}

std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         std::function<std::unique_ptr<DrawingSurface>()> makePrinter)
{
    auto preview = std::make_shared<QPointer<ResultList>>();
    return [preview, owner, &session, &list, makePrinter = std::move(makePrinter)] {
        if (*preview) {
            (*preview)->showNewList();
            return;
        }
        *preview = new ResultList(session, list, makePrinter(), owner);
        (*preview)->openPreview();
    };
}

std::function<void()> PrintedListCommand(Session &session, ListState &list, QWidget *owner,
                                         PrinterLayer &printer)
{
    return PrintedListCommand(session, list, owner,
                              [&printer] { return std::make_unique<PrinterSurface>(printer); });
}
