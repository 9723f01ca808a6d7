// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/pageview.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The largest picture a zoom may make, in device pixels (about 64 MB).
constexpr double MaxPicturePixels = 16e6;
// One notch of a mouse wheel.
constexpr double WheelNotch = 120;

// The picture inside the scroll area.
class PagePicture : public QWidget
{
public:
    PagePicture(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), m_picture);
    }

private:
    const QImage &m_picture;
};

} // namespace

PageView::PageView(Render render, QWidget *parent) : QScrollArea(parent), m_render(std::move(render))
{
    setObjectName(QStringLiteral("PageView"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark); // the paper lies on a grey desk when it is smaller than the view
    m_page = new PagePicture(m_picture, this);
    setWidget(m_page);

    // The four zoom commands: what each shows, its keys and what it does.
    struct ZoomCommand
    {
        ZoomAction which;
        const char *name;
        QString text, iconText, toolTip;
        QList<QKeySequence> keys;
        void (PageView::*run)();
    };
    const ZoomCommand commands[] = {
        {ZoomIn,
         "ZoomIn",
         QStringLiteral("拡大"),
         QStringLiteral("拡大"),
         QStringLiteral("拡大 (Ctrl + ＋、Ctrl + ホイール)"),
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &PageView::zoomIn},
        {ZoomOut,
         "ZoomOut",
         QStringLiteral("縮小"),
         QStringLiteral("縮小"),
         QStringLiteral("縮小 (Ctrl + －、Ctrl + ホイール)"),
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         &PageView::zoomOut},
        {FitWidth,
         "FitWidth",
         QStringLiteral("幅に合わせる"),
         QStringLiteral("幅"),
         QStringLiteral("用紙の幅に合わせる"),
         {},
         &PageView::fitWidth},
        {FitWholePage,
         "FitWholePage",
         QStringLiteral("ページ全体"),
         QStringLiteral("全体"),
         QStringLiteral("用紙全体を表示 (Ctrl + 0)"),
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         &PageView::fitWholePage},
    };
    for (const ZoomCommand &command : commands) {
        auto *a = new QAction(command.text, this);
        a->setObjectName(QString::fromLatin1(command.name));
        a->setIconText(command.iconText);
        a->setToolTip(command.toolTip);
        a->setShortcuts(command.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(command.which == FitWidth || command.which == FitWholePage);
        connect(a, &QAction::triggered, this, command.run);
        m_actions[command.which] = a;
        if (command.which == FitWidth) {
            auto *line = new QAction(this);
            line->setSeparator(true);
            addAction(line);
        }
        addAction(a);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    showFitState();
}

void PageView::setPageSize(QSize size)
{
    m_pageSize = size;
    m_zoom = std::clamp(m_zoom, MinZoom, maxZoom());
    redraw();
}

double PageView::maxZoom() const
{
    const double ratio = devicePixelRatioF();
    const double pixels = double(m_pageSize.width()) * m_pageSize.height() * ratio * ratio;
    if (pixels <= 0) return MaxZoom;
    return std::max(1.0, std::min(MaxZoom, std::sqrt(MaxPicturePixels / pixels)));
}

QSize PageView::zoomedSize(double zoom) const
{
    return QSize(static_cast<int>(std::lround(m_pageSize.width() * zoom)),
                 static_cast<int>(std::lround(m_pageSize.height() * zoom)));
}

QPointF PageView::keptPoint() const
{
    // The page's top lines (the heading, the tables) stay in sight.
    return QPointF(viewport()->width() / 2.0, 0);
}

void PageView::setZoom(double zoom)
{
    showAt(zoom, Fit::None, keptPoint());
}

void PageView::zoomIn()
{
    setZoom(m_zoom * ZoomStep);
}

void PageView::zoomOut()
{
    setZoom(m_zoom / ZoomStep);
}

void PageView::fitWidth()
{
    m_fit = Fit::Width;
    refit();
}

void PageView::fitWholePage()
{
    m_fit = Fit::WholePage;
    refit();
}

double PageView::fittedZoom() const
{
    if (m_pageSize.isEmpty()) return m_zoom;
    const QSize room = maximumViewportSize(); // without scroll bars
    const double across = double(room.width()) / m_pageSize.width();
    if (m_fit == Fit::WholePage) return std::min(across, double(room.height()) / m_pageSize.height());
    // A page taller than the view leaves room for the vertical scroll bar.
    if (zoomedSize(across).height() <= room.height()) return across;
    return double(room.width() - verticalScrollBar()->sizeHint().width()) / m_pageSize.width();
}

void PageView::refit()
{
    showAt(fittedZoom(), m_fit, keptPoint());
}

void PageView::showAt(double zoom, Fit fit, QPointF anchor)
{
    m_fit = fit;
    zoom = std::clamp(zoom, MinZoom, maxZoom());
    if (zoom != m_zoom) {
        const QPointF onPage = (anchor - QPointF(m_page->pos())) / m_zoom;
        m_zoom = zoom;
        redraw();
        // The scroll bars have their new ranges now.
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(onPage.x() * zoom - anchor.x())));
        verticalScrollBar()->setValue(static_cast<int>(std::lround(onPage.y() * zoom - anchor.y())));
    }
    showFitState();
}

void PageView::showFitState()
{
    m_actions[FitWidth]->setChecked(m_fit == Fit::Width);
    m_actions[FitWholePage]->setChecked(m_fit == Fit::WholePage);
    m_actions[ZoomIn]->setEnabled(m_zoom < maxZoom());
    m_actions[ZoomOut]->setEnabled(m_zoom > MinZoom);
}

void PageView::redraw()
{
    const QSize size = zoomedSize(m_zoom);
    m_picture = size.isEmpty() ? QImage() : m_render(m_zoom, size);
    m_page->resize(size);
    m_page->update();
}

QToolButton *PageView::makeButton(ZoomAction which, QWidget *parent) const
{
    auto *b = new QToolButton(parent);
    b->setObjectName(m_actions[which]->objectName());
    b->setDefaultAction(m_actions[which]);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        m_wheelSteps = 0;
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // A fine-grained wheel turns in parts of a notch: the zoom moves by whole steps.
    m_wheelSteps += event->angleDelta().y() / WheelNotch;
    const double steps = std::trunc(m_wheelSteps);
    if (steps == 0) return;
    m_wheelSteps -= steps;
    showAt(m_zoom * std::pow(ZoomStep, steps), Fit::None, event->position());
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // While the window is being laid out before it shows, its sizes are passing ones.
    if (m_fit != Fit::None && isVisible()) refit();
}

void PageView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_fit != Fit::None) refit();
}
