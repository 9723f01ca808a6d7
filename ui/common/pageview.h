// SPDX-License-Identifier: GPL-3.0-or-later
// A page picture the user can zoom: Ctrl + wheel, Ctrl + "+" / "-", fit to the width or show the whole
// page, from small buttons, the context menu or the keys. The owner draws the picture for a zoom;
// zoom 1 is the size the page starts at, and every zoom draws the page anew at its size, so small
// digits become sharp rather than blurred.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <array>
#include <functional>

class QAction;
class QToolButton;

class PageView : public QScrollArea
{
    Q_OBJECT

public:
    // The page's picture at a zoom, of the given logical size (pageSize() × zoom; the image may carry
    // a device pixel ratio). A null image leaves the page empty.
    using Render = std::function<QImage(double zoom, QSize size)>;

    enum class Fit { None, Width, WholePage };
    enum ZoomAction { ZoomIn, ZoomOut, FitWidth, FitWholePage };

    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 4;
    static constexpr double ZoomStep = 1.25; // one step of the keys, the buttons and the wheel

    explicit PageView(Render render, QWidget *parent = nullptr);

    // The page at zoom 1, in logical pixels; the view shows it at the zoom it has.
    void setPageSize(QSize size);
    QSize pageSize() const { return m_pageSize; }

    double zoom() const { return m_zoom; }
    Fit fit() const { return m_fit; }
    // The largest zoom for this page: MaxZoom, less for a page whose picture would grow too big.
    double maxZoom() const;

    // A zoom of its own (clamped); the page no longer follows the view's size.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The page as wide as the view, or wholly inside it; kept so while the view is resized.
    void fitWidth();
    void fitWholePage();
    // The page has changed: draws it again at the zoom shown.
    void redraw();

    // The picture shown, at the zoom shown.
    const QImage &picture() const { return m_picture; }
    QAction *action(ZoomAction which) const { return m_actions[which]; }
    // A small button that runs the action, with its tooltip.
    QToolButton *makeButton(ZoomAction which, QWidget *parent) const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize zoomedSize(double zoom) const;
    // The point of the view that zooming by the keys, the buttons and the fits keeps in place.
    QPointF keptPoint() const;
    double fittedZoom() const;
    void refit();
    // Shows the page at the zoom; the page point under the anchor (viewport coordinates) stays there.
    void showAt(double zoom, Fit fit, QPointF anchor);
    void showFitState();

    Render m_render;
    QSize m_pageSize;
    double m_zoom = 1;
    Fit m_fit = Fit::WholePage;
    double m_wheelSteps = 0; // a wheel's turn not yet used, in steps
    QImage m_picture;
    QWidget *m_page = nullptr;
    std::array<QAction *, 4> m_actions{};
};
