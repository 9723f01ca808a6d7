// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the depth profiles "プレビュー (深度分布)": a page a borehole at screen size, paging,
// printing of the page shown or of all pages (each a print document of its own), and zoom.
#pragma once

#include "list/depthprofile.h"
#include "list/pagepreview.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DrawingSurface;
class ImageSurface;
class PageView;
class PrinterLayer;
struct Session;

inline const QString DepthProfilePreviewCaption = QStringLiteral("プレビュー (深度分布)");

class DepthProfilePreview : public QWidget
{
    Q_OBJECT
public:
    // printer: the printer surface in use; it outlives the window.
    DepthProfilePreview(Session &session, DrawingSurface &printer, QWidget *parent = nullptr);
    DepthProfilePreview(Session &session, std::unique_ptr<DrawingSurface> printer, QWidget *parent = nullptr);
    ~DepthProfilePreview() override;

    // Shows the profiles from the first page: opens the window the first time (sized as the list
    // preview, A4 portrait when locked), else brings it to the front.
    void showProfiles(const std::vector<BoreholeProfile> &profiles);

    void previousPage();
    void nextPage();
    void printShownPage();
    void printAllPages();

    int shownPage() const { return m_shown; } // from 0
    int pageCount() const { return static_cast<int>(m_profiles.size()); }
    PageView &pageView() const { return *m_page; }

private:
    void lockA4();
    void drawShown();
    QImage drawZoomed(double zoom, QSize size) const;
    void drawPage(DrawingSurface &surface, double fontScale) const;

    Session &m_session;
    std::unique_ptr<DrawingSurface> m_ownedPrinter;
    DrawingSurface &m_printer;
    std::vector<BoreholeProfile> m_profiles;
    int m_shown = 0;
    PreviewPaper m_paper;
    std::unique_ptr<ImageSurface> m_surface;
    PageView *m_page = nullptr;
    PreviewStrip m_strip;
};

// The command of depth profiles ready in the result list window ("深度分布(&Z)"): the preview opens, or
// shows the new profiles when it is open already. It prints on a surface made by makePrinter (by
// default on the printer in use).
std::function<void(const std::vector<BoreholeProfile> &)>
DepthProfileCommand(Session &session, QWidget *owner,
                    std::function<std::unique_ptr<DrawingSurface>()> makePrinter);
std::function<void(const std::vector<BoreholeProfile> &)>
DepthProfileCommand(Session &session, QWidget *owner, PrinterLayer &printer);
