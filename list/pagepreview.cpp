// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/pagepreview.h"

#include "core/controlname.h"
#include "sheet/drawingsurface.h"
#include "ui/common/pageview.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

PreviewStrip BuildPreviewStrip(QWidget &window, PageView &page)
{
    PreviewStrip s;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(4, 4, 4, 4);
    const QString captions[5] = {QStringLiteral("前ページ(&B)"), QStringLiteral("次ページ(&N)"),
                                 QStringLiteral("表示頁印刷(&P)"), QStringLiteral("全頁印刷(&A)"),
                                 QStringLiteral("閉じる(&C)")};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(captions[i], &window);
        b->setObjectName(ControlName("Command1", i));
        b->setAutoDefault(false);
        s.buttons[static_cast<size_t>(i)] = b;
        strip->addWidget(b);
        if (i == 1) {
            s.pageText = new QLineEdit(&window);
            s.pageText->setObjectName(QStringLiteral("PText1"));
            s.pageText->setAlignment(Qt::AlignCenter);
            s.pageText->setReadOnly(true);
            s.pageText->setFocusPolicy(Qt::NoFocus);
            s.pageText->setFixedWidth(
                s.pageText->fontMetrics().horizontalAdvance(QStringLiteral("(000/000)")) + 16);
            strip->addWidget(s.pageText);
        }
    }
    strip->addStretch();
    for (auto which : {PageView::ZoomIn, PageView::ZoomOut, PageView::FitWidth, PageView::FitWholePage})
        strip->addWidget(page.makeButton(which, &window));
    column->addLayout(strip);
    column->addWidget(&page);
    QObject::connect(s.buttons[4], &QPushButton::clicked, &window, &QWidget::close);
    return s;
}

PreviewPaper SizePreviewWindow(QWidget &window, DrawingSurface &printer)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // The paper in twips; a printer that reports no paper is taken as A4.
    double paperW = printer.Width(), paperH = printer.Height();
    if (!(paperW > 0 && paperH > 0)) {
        paperW = A4WidthMm / MmPerInch * TwipsPerInch;
        paperH = A4HeightMm / MmPerInch * TwipsPerInch;
    }
    const QSize strip = window.layout()->itemAt(0)->sizeHint();
    const int pageHeight =
        std::max(100, static_cast<int>(screen->geometry().height() * 0.9) - strip.height());
    const int pageWidth = std::max(70, static_cast<int>(pageHeight * paperW / paperH));
    // The window starts at the page's size (or the buttons' width); a larger one shows more of a
    // zoomed page.
    window.resize(std::max(pageWidth, strip.width()), pageHeight + strip.height());
    window.setMinimumSize(strip.width(), strip.height() + 100);
    window.move(screen->geometry().center() - window.rect().center());

    PreviewPaper paper;
    paper.pagePixels = QSize(pageWidth, pageHeight);
    paper.dpi = screen->logicalDotsPerInchX();
    paper.fontScale = pageWidth * TwipsPerInch / paper.dpi / paperW;
    paper.paperMm = QSizeF(paperW, paperH) / TwipsPerInch * MmPerInch;
    printer.ScaleMode(MillimetreUnits);
    return paper;
}

std::unique_ptr<ImageSurface> PaperSurface(const PreviewPaper &paper, QSize pixels, const QColor &background)
{
    // The user scale of the whole paper in millimetres, its origin at the paper's corner.
    auto surface = std::make_unique<ImageSurface>(pixels, paper.dpi, 1, background);
    surface->ScaleWidth(paper.paperMm.width());
    surface->ScaleHeight(paper.paperMm.height());
    return surface;
}
