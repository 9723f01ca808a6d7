#include "resultlistpreview.h"

#include "drawingsurface.h"
#include "listpages.h"
#include "printersurface.h"
#include "session.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The page picture of the preview.
class PageView : public QWidget
{
public:
    PageView(const std::unique_ptr<ImageSurface> &surface, QWidget *parent)
        : QWidget(parent), m_surface(surface)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_surface) p.drawImage(0, 0, m_surface->image());
    }

private:
    const std::unique_ptr<ImageSurface> &m_surface;
};

} // namespace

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
    column->addLayout(strip);
    m_page = new PageView(m_surface, this);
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
    const int stripHeight = layout()->itemAt(0)->sizeHint().height();
    const int pageHeight = std::max(100, static_cast<int>(screen->geometry().height() * 0.9) - stripHeight);
    const int pageWidth = std::max(70, static_cast<int>(pageHeight * paperW / paperH));
    m_page->setFixedSize(pageWidth, pageHeight);
    setFixedSize(std::max(pageWidth, layout()->itemAt(0)->sizeHint().width()), pageHeight + stripHeight);
    move(screen->geometry().center() - rect().center());

    const double dpi = screen->logicalDotsPerInchX();
    m_previewScale = pageWidth * TwipsPerInch / dpi / paperW;
    m_printer.ScaleMode(6);
    m_surface = std::make_unique<ImageSurface>(QSize(pageWidth, pageHeight), dpi, 1,
                                               palette().color(QPalette::Window));
    m_surface->ScaleWidth(paperW / TwipsPerInch * MmPerInch);
    m_surface->ScaleHeight(paperH / TwipsPerInch * MmPerInch);
    startFirstPage();
    show();
}

void ResultList::lockA4()
{
    if (m_session.settings.A4Locked == 1) LockA4Portrait(m_printer);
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
    m_page->update();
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
