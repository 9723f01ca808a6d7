// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/depthprofilepreview.h"

#include "core/session.h"
#include "list/depthprofilepage.h"
#include "sheet/drawingsurface.h"
#include "sheet/printersurface.h"
#include "ui/common/pageview.h"
#include "ui/common/windowkeys.h"

#include <QLineEdit>
#include <QPushButton>

DepthProfilePreview::DepthProfilePreview(Session &session, DrawingSurface &printer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_session(session), m_printer(printer)
{
    setObjectName(QStringLiteral("DepthProfilePreview"));
    setWindowTitle(DepthProfilePreviewCaption);
    CloseOnEscape(*this);
    m_page = new PageView([this](double zoom, QSize size) { return drawZoomed(zoom, size); }, this);
    m_strip = BuildPreviewStrip(*this, *m_page);
    connect(m_strip.buttons[0], &QPushButton::clicked, this, &DepthProfilePreview::previousPage);
    connect(m_strip.buttons[1], &QPushButton::clicked, this, &DepthProfilePreview::nextPage);
    connect(m_strip.buttons[2], &QPushButton::clicked, this, &DepthProfilePreview::printShownPage);
    connect(m_strip.buttons[3], &QPushButton::clicked, this, &DepthProfilePreview::printAllPages);
}

DepthProfilePreview::DepthProfilePreview(Session &session, std::unique_ptr<DrawingSurface> printer,
                                         QWidget *parent)
    : DepthProfilePreview(session, *printer, parent)
{
    m_ownedPrinter = std::move(printer);
}

DepthProfilePreview::~DepthProfilePreview() = default;

void DepthProfilePreview::lockA4()
{
    if (m_session.settings.locksA4Portrait()) LockA4Portrait(m_printer);
}

void DepthProfilePreview::showProfiles(const std::vector<BoreholeProfile> &profiles)
{
    m_profiles = profiles;
    m_shown = 0;
    lockA4();
    if (!m_surface) {
        m_paper = SizePreviewWindow(*this, m_printer);
        m_surface = PaperSurface(m_paper, m_paper.pagePixels, palette().color(QPalette::Window));
        m_page->setPageSize(m_paper.pagePixels);
    }
    drawShown();
    BringToFront(*this);
}

void DepthProfilePreview::drawPage(DrawingSurface &surface, double fontScale) const
{
    if (m_shown >= pageCount()) return;
    DrawDepthProfilePage(surface, m_profiles[static_cast<size_t>(m_shown)],
                         ProfilePageText(m_shown + 1, pageCount()), m_session.OwnerLine, fontScale);
}

void DepthProfilePreview::drawShown()
{
    m_strip.pageText->setText(ProfilePageText(m_shown + 1, pageCount()));
    m_surface->Cls();
    drawPage(*m_surface, m_paper.fontScale);
    m_page->redraw();
}

QImage DepthProfilePreview::drawZoomed(double zoom, QSize size) const
{
    if (!m_surface) return {};
    if (zoom == 1 && size == m_surface->image().size()) return m_surface->image();
    const std::unique_ptr<ImageSurface> surface =
        PaperSurface(m_paper, size, palette().color(QPalette::Window));
    drawPage(*surface, m_paper.fontScale * zoom);
    return surface->image();
}

void DepthProfilePreview::previousPage()
{
    if (!m_surface || m_shown == 0) return;
    --m_shown;
    drawShown();
}

void DepthProfilePreview::nextPage()
{
    if (!m_surface || m_shown + 1 >= pageCount()) return;
    ++m_shown;
    drawShown();
}

void DepthProfilePreview::printShownPage()
{
    if (m_shown < pageCount()) PrintDepthProfilePage(m_printer, m_profiles, m_shown, m_session.OwnerLine);
}

void DepthProfilePreview::printAllPages()
{
    PrintDepthProfiles(m_printer, m_profiles, m_session.OwnerLine);
}

std::function<void(const std::vector<BoreholeProfile> &)>
DepthProfileCommand(Session &session, QWidget *owner,
                    std::function<std::unique_ptr<DrawingSurface>()> makePrinter)
{
    auto preview = std::make_shared<QPointer<DepthProfilePreview>>();
    return [preview, owner, &session,
            makePrinter = std::move(makePrinter)](const std::vector<BoreholeProfile> &profiles) {
        OpenWindow(*preview, [&] {
            return new DepthProfilePreview(session, makePrinter(), owner);
        }).showProfiles(profiles);
    };
}

std::function<void(const std::vector<BoreholeProfile> &)>
DepthProfileCommand(Session &session, QWidget *owner, PrinterLayer &printer)
{
    return DepthProfileCommand(session, owner,
                               [&printer] { return std::make_unique<PrinterSurface>(printer); });
}
