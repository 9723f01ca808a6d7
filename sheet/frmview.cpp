// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/frmview.h"

#include "core/entryform.h"
#include "settings/printerlayer.h"
#include "sheet/drawingsurface.h"
#include "sheet/printdatasheet.h"
#include "sheet/printersurface.h"
#include "ui/common/dialogs.h"
#include "ui/common/pageview.h"
#include "ui/common/windowkeys.h"

#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The buttons at the window's top-left corner, 300 twips high: print and close 960 twips wide, then
// the zoom buttons 480 twips each.
constexpr int ButtonWidth = 960;
constexpr int ZoomButtonWidth = 480;
constexpr int ButtonHeight = 300;

void placeButton(QWidget *b, int left, int width)
{
    const QWidget *parent = b->parentWidget();
    const double px = parent->logicalDpiX() / TwipsPerInch;
    b->setGeometry(static_cast<int>(std::lround(left * px)), 0, static_cast<int>(std::lround(width * px)),
                   static_cast<int>(std::lround(ButtonHeight * parent->logicalDpiY() / TwipsPerInch)));
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    placeButton(b, left, ButtonWidth);
    return b;
}

} // namespace

FrmView::FrmView(Session &session, EntryForm &form, PrinterLayer &printer, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_session(session), m_printer(printer), m_dialogs(dialogs), m_form(form)
{
    setObjectName(QStringLiteral("FrmView"));
    setWindowTitle(QStringLiteral("プレビュー"));
    CloseOnEscape(*this);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base); // the system's window colour
    // The page fills the window; the buttons lie over its top-left corner.
    m_view = new PageView([this](double zoom, QSize size) { return drawZoomed(zoom, size); }, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_view);
    m_print = button(this, QStringLiteral("Command1(0)"), QStringLiteral("印刷(&P)"), 0);
    m_close = button(this, QStringLiteral("Command1(1)"), QStringLiteral("閉じる(&C)"), ButtonWidth);
    connect(m_print, &QPushButton::clicked, this, &FrmView::printSheet);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    int left = 2 * ButtonWidth;
    for (auto which : {PageView::ZoomIn, PageView::ZoomOut, PageView::FitWidth, PageView::FitWholePage}) {
        placeButton(m_view->makeButton(which, this), left, ZoomButtonWidth);
        left += ZoomButtonWidth;
    }

    // The A4 lock; a printer that refuses A4 or portrait keeps its page, and the notice tells.
    if (m_session.settings.locksA4Portrait()) {
        PrinterSurface page(m_printer);
        LockA4Portrait(page);
    }
    sizeToPage();
    drawPreview();
    m_view->setPageSize(size());
}

void FrmView::sizeToPage()
{
    const PrinterSurface surface(m_printer);
    const QSizeF page(surface.Width(), surface.Height()); // the whole sheet, twips
    const QScreen *scr = screen();
    const int screenHeight = scr ? scr->geometry().height() : 768;
    const QSize extra = frameGeometry().size() - size(); // the frame, once the window system has one
    int clientWidth = 0;
    int clientHeight = 0;
    if (page.width() < page.height()) {
        clientHeight = static_cast<int>(std::lround(0.9 * screenHeight)) - extra.height();
        clientWidth = static_cast<int>(std::lround(clientHeight * page.width() / page.height()));
    } else {
        clientWidth = static_cast<int>(std::lround(0.9 * screenHeight)) - extra.width();
        clientHeight = static_cast<int>(std::lround(clientWidth * page.height() / page.width()));
    }
    // The window starts at the page's size; a larger one shows more of a zoomed page.
    resize(clientWidth, clientHeight);
    const double px = logicalDpiX() / TwipsPerInch;
    setMinimumSize(static_cast<int>(std::lround((2 * ButtonWidth + 4 * ZoomButtonWidth) * px)),
                   static_cast<int>(std::lround(4 * ButtonHeight * logicalDpiY() / TwipsPerInch)));
    const double clientTwips = clientWidth * TwipsPerInch / logicalDpiX();
    m_surfaceScale = static_cast<float>(clientTwips / page.width());
}

void FrmView::drawPreview()
{
    // Derive from the window, draw with the preview's pens once into the picture.
    DeriveFromWindow(m_session.test, m_session.analysis, windowFill());
    m_shownTest = m_session.test;
    m_shownAnalysis = m_session.analysis;
    m_shownSettings = m_session.settings;
    m_shownOwnerLine = m_session.OwnerLine;
    m_outcome = drawSheet(size(), m_session.test, m_session.analysis, m_surfaceScale, m_picture);
    ShowDataSheetFailure(m_dialogs, parentWidget(), m_outcome);
    tickWhenAnalysisImpossible();
}

QImage FrmView::drawZoomed(double zoom, QSize size) const
{
    if (zoom == 1 && size == m_picture.deviceIndependentSize().toSize()) return m_picture;
    // The drawing works on its records: copies of those of the opening, so that the preview shows
    // what it showed, only larger, and the current test is left alone.
    TestRecord test = m_shownTest;
    AnalysisResult analysis = m_shownAnalysis;
    QImage picture;
    drawSheet(size, test, analysis, static_cast<float>(m_surfaceScale * zoom), picture);
    return picture;
}

DataSheetOutcome FrmView::drawSheet(QSize size, TestRecord &test, AnalysisResult &analysis, float scale,
                                    QImage &picture) const
{
    const qreal ratio = devicePixelRatioF();
    ImageSurface surface(QSize(static_cast<int>(std::lround(size.width() * ratio)),
                               static_cast<int>(std::lround(size.height() * ratio))),
                         logicalDpiX() * ratio, ratio, palette().color(QPalette::Base));
    const DataSheetOutcome outcome =
        DrawDataSheet({surface, test, analysis, m_shownSettings, m_shownOwnerLine, scale, PreviewLineWidths});
    picture = surface.image();
    picture.setDevicePixelRatio(ratio);
    return outcome;
}

WindowFill FrmView::windowFill() const
{
    return m_form.fill();
}

void FrmView::tickWhenAnalysisImpossible()
{
    if (m_session.test.analysisImpossible()) m_form.setAnalysisImpossible(true);
}

void FrmView::showPreview()
{
    if (const QScreen *scr = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(scr->geometry().center());
        move(frame.topLeft());
    }
    show();
    if (!IsA4Portrait(PrinterSurface(m_printer)))
        m_dialogs.message(this, QMessageBox::Information, QStringLiteral("計算表作成"),
                          QStringLiteral("用紙設定をしてください(Ａ４縦)。"), QMessageBox::Ok);
}

void FrmView::printSheet()
{
    PrintDataSheet(m_session, m_printer, m_dialogs, windowFill(), PrintLineWidths(m_session.settings),
                   DataSheetDocName(m_session.document.DocumentPath), this);
    // The print analyses the entries of now: when that analysis fails, the main window shows it as the
    // preview does, or the next save would store the mark while the window shows the fit points.
    tickWhenAnalysisImpossible();
    close();
}

FrmView *OpenDataSheetPreview(QPointer<FrmView> &preview, Session &session, EntryForm &form,
                              PrinterLayer &printer, Dialogs &dialogs, QWidget *mainWindow)
{
    if (preview) return nullptr;
    FrmView &view =
        OpenWindow(preview, [&] { return new FrmView(session, form, printer, dialogs, mainWindow); });
    view.showPreview();
    return &view;
}
