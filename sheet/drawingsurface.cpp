// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/drawingsurface.h"

#include "core/platform.h"
#include "core/textfile.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool isVertical(const QString &name)
{
    return name.startsWith(u'@');
}

} // namespace

void InstallFontSubstitutions()
{
    struct Face
    {
        QString windows, ipa;
    };
    const Face faces[] = {
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
    };
    if (!Platform::HasWindowsFaces()) {
        QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
        QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
        QFont::insertSubstitution(QStringLiteral("@ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
        QFont::insertSubstitution(QStringLiteral("@ＭＳ 明朝"), QStringLiteral("IPAMincho"));
        return;
    }
    // Windows: its own faces where it has them, the IPA faces where not; the windows, which name the
    // IPA faces, take the Windows faces they stand in for on a system without IPA fonts. The vertical
    // "@" faces are drawn with their upright face turned.
    for (const Face &f : faces) {
        const bool hasWindows = QFontDatabase::hasFamily(f.windows);
        if (!hasWindows) QFont::insertSubstitution(f.windows, f.ipa);
        if (!QFontDatabase::hasFamily(f.ipa) && hasWindows) QFont::insertSubstitution(f.ipa, f.windows);
        if (!QFontDatabase::hasFamily(u'@' + f.windows))
            QFont::insertSubstitution(u'@' + f.windows, hasWindows ? f.windows : f.ipa);
    }
}

void LockA4Portrait(DrawingSurface &surface)
{
    surface.PaperSize(PaperSizeA4);
    surface.Orientation(OrientationPortrait);
}

bool IsA4Portrait(const DrawingSurface &surface)
{
    return surface.PaperSize() == PaperSizeA4 && surface.Orientation() == OrientationPortrait;
}

DrawingSurface::DrawingSurface() = default;
DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::ScaleMode(SurfaceUnits mode)
{
    m_mode = mode;
    m_left = 0;
    m_top = 0;
    if (mode == UserUnits) {
        const SurfaceGeometry g = geometry();
        m_userWidth = g.drawable.width() / (g.dpiX / TwipsPerInch);
        m_userHeight = g.drawable.height() / (g.dpiY / TwipsPerInch);
    }
}

void DrawingSurface::ScaleWidth(double units)
{
    if (m_mode != UserUnits) {
        m_userHeight = ScaleHeight();
        m_mode = UserUnits;
    }
    m_userWidth = units;
}

void DrawingSurface::ScaleHeight(double units)
{
    if (m_mode != UserUnits) {
        m_userWidth = ScaleWidth();
        m_mode = UserUnits;
    }
    m_userHeight = units;
}

double DrawingSurface::ScaleWidth() const
{
    return geometry().drawable.width() / pxPerUnitX();
}
double DrawingSurface::ScaleHeight() const
{
    return geometry().drawable.height() / pxPerUnitY();
}
double DrawingSurface::Width() const
{
    return geometry().sheetTwips.width();
}
double DrawingSurface::Height() const
{
    return geometry().sheetTwips.height();
}

double DrawingSurface::pxPerUnit(double dpi, double drawableExtent, double userExtent) const
{
    switch (m_mode) {
    case UserUnits:
        return userExtent != 0 ? drawableExtent / userExtent : 1.0;
    case MillimetreUnits:
        return dpi / MmPerInch;
    default:
        return dpi / TwipsPerInch;
    }
}

double DrawingSurface::pxPerUnitX() const
{
    const SurfaceGeometry g = geometry();
    return pxPerUnit(g.dpiX, g.drawable.width(), m_userWidth);
}

double DrawingSurface::pxPerUnitY() const
{
    const SurfaceGeometry g = geometry();
    return pxPerUnit(g.dpiY, g.drawable.height(), m_userHeight);
}

QPointF DrawingSurface::toDevice(double x, double y) const
{
    const QRectF area = geometry().drawable;
    return {area.left() + (x - m_left) * pxPerUnitX(), area.top() + (y - m_top) * pxPerUnitY()};
}

void DrawingSurface::FontName(const QString &name)
{
    m_fontName = name;
}

void DrawingSurface::FontSize(double points)
{
    m_fontSize = points;
}

QFont DrawingSurface::currentFont() const
{
    QString family = isVertical(m_fontName) ? m_fontName.mid(1) : m_fontName;
    const QString substitute = QFont::substitute(family);
    if (!substitute.isEmpty()) family = substitute;
    QFont font(family);
    font.setPointSizeF(std::max(0.1, m_fontSize));
    // The same advances at every resolution, so a preview lays out as the printed page.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QFont DrawingSurface::measuredFont() const
{
    return currentFont();
}

double DrawingSurface::TextWidth(const QString &text) const
{
    const QFontMetricsF fm(measuredFont(), measureDevice());
    return fm.horizontalAdvance(text) / pxPerUnitX();
}

double DrawingSurface::TextHeight(const QString &) const
{
    const QFontMetricsF fm(measuredFont(), measureDevice());
    return fm.height() / pxPerUnitY();
}

void DrawingSurface::Print(const QString &text, PrintEnd end)
{
    const QFont font = currentFont();
    const QFontMetricsF fm(font, measureDevice());
    const double widthUnits = fm.horizontalAdvance(text) / pxPerUnitX();
    const double heightUnits = fm.height() / pxPerUnitY();
    const bool vertical = isVertical(m_fontName);
    if (m_recording) {
        DrawnItem item = DrawnItem::textAt(m_x, m_y, text, m_fontName, m_fontSize);
        item.x2 = m_x + (vertical ? heightUnits : widthUnits);
        item.y2 = m_y + (vertical ? widthUnits : heightUnits);
        item.color = m_foreColor;
        m_recorded.append(item);
    }
    if (QPainter *p = painter()) {
        p->setFont(font);
        p->setPen(m_foreColor);
        const QPointF at = toDevice(m_x, m_y);
        if (vertical) {
            p->save();
            p->translate(at.x(), at.y() + fm.horizontalAdvance(text));
            p->rotate(-90);
            p->drawText(QPointF(0, fm.ascent()), text);
            p->restore();
        } else {
            p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
        }
    }
    if (end == NewLine) {
        m_x = m_left;
        m_y += heightUnits;
    } else {
        m_x += widthUnits;
    }
}

void DrawingSurface::DrawWidth(int pixels)
{
    m_drawWidth = std::max(1, pixels);
}

void DrawingSurface::strokeLine(double x1, double y1, double x2, double y2, const QColor &color)
{
    recordShape(DrawnItem::Line, x1, y1, x2, y2, color);
    if (QPainter *p = painter()) {
        const double scale = geometry().penScale;
        QPen pen(color);
        if (m_drawStyle == Dotted || m_drawStyle == DashDot) {
            pen.setStyle(m_drawStyle == Dotted ? Qt::DotLine : Qt::DashDotLine);
            pen.setWidthF(std::max(1.0, scale));
            pen.setCapStyle(Qt::FlatCap);
        } else {
            pen.setStyle(Qt::SolidLine);
            pen.setWidthF(std::max(1.0, m_drawWidth * scale));
            pen.setCapStyle(Qt::RoundCap);
        }
        pen.setJoinStyle(Qt::RoundJoin);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawLine(toDevice(x1, y1), toDevice(x2, y2));
    }
    m_x = x2;
    m_y = y2;
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2)
{
    strokeLine(x1, y1, x2, y2, m_foreColor);
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    strokeLine(x1, y1, x2, y2, color);
}

void DrawingSurface::LineTo(double x2, double y2)
{
    strokeLine(m_x, m_y, x2, y2, m_foreColor);
}

void DrawingSurface::LineTo(double x2, double y2, const QColor &color)
{
    strokeLine(m_x, m_y, x2, y2, color);
}

void DrawingSurface::LineBox(double x1, double y1, double x2, double y2)
{
    LineBox(x1, y1, x2, y2, m_foreColor);
}

void DrawingSurface::LineBox(double x1, double y1, double x2, double y2, const QColor &color)
{
    recordShape(DrawnItem::Box, x1, y1, x2, y2, color);
    const bool wasRecording = m_recording;
    m_recording = false;
    strokeLine(x1, y1, x2, y1, color);
    strokeLine(x2, y1, x2, y2, color);
    strokeLine(x2, y2, x1, y2, color);
    strokeLine(x1, y2, x1, y1, color);
    m_recording = wasRecording;
    m_x = x2;
    m_y = y2;
}

void DrawingSurface::Circle(double x, double y, double radius, const QColor &color)
{
    recordShape(DrawnItem::Circle, x, y, radius, 0, color);
    if (QPainter *p = painter()) {
        QPen pen(color);
        pen.setWidthF(std::max(1.0, m_drawWidth * geometry().penScale));
        if (m_drawStyle == Dotted)
            pen.setStyle(Qt::DotLine);
        else if (m_drawStyle == DashDot)
            pen.setStyle(Qt::DashDotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        const double r = std::fabs(radius) * pxPerUnitX();
        p->drawEllipse(toDevice(x, y), r, r);
    }
    m_x = x;
    m_y = y;
}

void DrawingSurface::recordShape(DrawnItem::Kind kind, double x1, double y1, double x2, double y2,
                                 const QColor &color)
{
    if (!m_recording) return;
    DrawnItem item = DrawnItem::shape(kind, x1, y1, x2, y2, m_drawWidth);
    item.drawStyle = m_drawStyle;
    item.color = color;
    m_recorded.append(item);
}

void DrawingSurface::Cls()
{
    m_x = m_left;
    m_y = m_top;
    m_recorded.clear();
}

void DrawingSurface::EndDoc() {}

// --- ImageSurface -----------------------------------------------------------------------------------

namespace {

QImage blankImage(QSize pixels, double dpi, const QColor &background)
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(background);
    return image;
}

} // namespace

ImageSurface::ImageSurface(QSizeF paperMm, double dpi, QMarginsF marginsMm, double penScale,
                           const QColor &background)
    : m_background(background)
{
    const double pxPerMm = dpi / MmPerInch;
    const QSize pixels(static_cast<int>(std::lround(paperMm.width() * pxPerMm)),
                       static_cast<int>(std::lround(paperMm.height() * pxPerMm)));
    m_image = blankImage(pixels, dpi, background);
    m_geometry.dpiX = m_geometry.dpiY = dpi;
    m_geometry.drawable = QRectF(marginsMm.left() * pxPerMm, marginsMm.top() * pxPerMm,
                                 (paperMm.width() - marginsMm.left() - marginsMm.right()) * pxPerMm,
                                 (paperMm.height() - marginsMm.top() - marginsMm.bottom()) * pxPerMm);
    m_geometry.sheetTwips = paperMm / MmPerInch * TwipsPerInch;
    m_geometry.penScale = penScale;
}

ImageSurface::ImageSurface(QSize pixels, double dpi, double penScale, const QColor &background)
    : m_background(background)
{
    m_image = blankImage(pixels, dpi, background);
    m_geometry.dpiX = m_geometry.dpiY = dpi;
    m_geometry.drawable = QRectF(QPointF(0, 0), QSizeF(m_image.size()));
    m_geometry.sheetTwips = QSizeF(m_image.size()) / dpi * TwipsPerInch;
    m_geometry.penScale = penScale;
}

ImageSurface::~ImageSurface() = default;

QPainter *ImageSurface::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
    }
    return m_painter.get();
}

void ImageSurface::Cls()
{
    m_painter.reset();
    m_image.fill(m_background);
    DrawingSurface::Cls();
}

void ImageSurface::EndDoc()
{
    m_painter.reset();
}

const QImage &ImageSurface::image()
{
    m_painter.reset();
    return m_image;
}

bool ImageSurface::savePng(const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image().save(&buffer, "PNG")) {
        if (error) *error = QStringLiteral("PNG の画像を作れません: %1").arg(path);
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

// --- PdfSurface -------------------------------------------------------------------------------------

PdfSurface::PdfSurface(const QString &path, double dpi)
    : m_path(path), m_buffer(std::make_unique<QBuffer>(&m_bytes))
{
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    setUp(dpi);
}

PdfSurface::PdfSurface(QIODevice *device, double dpi) : m_writer(std::make_unique<QPdfWriter>(device))
{
    setUp(dpi);
}

void PdfSurface::setUp(double dpi)
{
    m_writer->setResolution(static_cast<int>(dpi));
    m_writer->setCreator(QStringLiteral("Hytrace"));
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    m_geometry.dpiX = m_geometry.dpiY = dpi;
    m_geometry.drawable = QRectF(0, 0, A4WidthMm / MmPerInch * dpi, A4HeightMm / MmPerInch * dpi);
    m_geometry.sheetTwips = QSizeF(A4WidthMm, A4HeightMm) / MmPerInch * TwipsPerInch;
    // Pens count in the pixels of a 600 dpi printer.
    m_geometry.penScale = dpi / 600.0;
}

PdfSurface::~PdfSurface()
{
    finish();
}

QPainter *PdfSurface::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_painter.reset();
            m_beginFailed = true;
            return nullptr;
        }
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_pageOpen = true;
        m_needNewPage = false;
    } else if (m_needNewPage) {
        m_writer->newPage();
        m_needNewPage = false;
        m_pageOpen = true;
    }
    return m_painter.get();
}

const QPaintDevice *PdfSurface::measureDevice() const
{
    return m_writer.get();
}

void PdfSurface::EndDoc()
{
    if (m_pageOpen) {
        ++m_pagesEnded;
        m_pageOpen = false;
        m_needNewPage = true;
    }
}

bool PdfSurface::finish(QString *error)
{
    const QString where = m_path.isEmpty() ? QString() : QStringLiteral(": ") + m_path;
    if (m_beginFailed) {
        m_beginFailed = false;
        if (error) *error = QStringLiteral("PDF を作れません") + where;
        return false;
    }
    if (!m_painter) return true;
    // Also from the destructor: this class's own end of the page.
    if (m_pageOpen) PdfSurface::EndDoc();
    const bool ended = m_painter->end();
    m_painter.reset();
    if (!ended) {
        if (error) *error = QStringLiteral("PDF を作れません") + where;
        return false;
    }
    if (m_path.isEmpty()) return true;
    // Drawing after this begins a new document in an empty buffer.
    const QByteArray bytes = std::exchange(m_bytes, {});
    m_buffer->close();
    m_buffer->open(QIODevice::WriteOnly);
    return WriteFileAtomically(m_path, bytes, error);
}

void PdfSurface::discard()
{
    if (m_painter) m_painter->end();
    m_painter.reset();
    m_beginFailed = false;
}
