// SPDX-License-Identifier: GPL-3.0-or-later
// The page-drawing target of all printed output: a printer page, a preview window's picture or an
// image. The drawing code talks only to these operations; each kind of surface maps its coordinates,
// fonts and pens onto a QPainter on its own device.
//
// Units (ScaleMode, SurfaceUnits): twips (1440 per inch), millimetres, or a user scale set by ScaleWidth
// / ScaleHeight. The origin is the top-left corner of the drawable area (a printer's printable area, a
// window's client area), y growing downwards; ScaleLeft / ScaleTop give that corner other coordinates.
#pragma once

#include "core/appsettings.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

// The units of a surface's coordinates, the values of ScaleMode.
enum SurfaceUnits : int {
    UserUnits = 0, // set by ScaleWidth / ScaleHeight
    TwipUnits = 1, // 1440 per inch
    MillimetreUnits = 6,
};

class QBuffer;
class QIODevice;
class QPainter;
class QPaintDevice;
class QPdfWriter;

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double MmPerInch = 25.4;

// The stand-ins for the Windows faces the pages name: "ＭＳ 明朝" → IPA Mincho, "ＭＳ ゴシック" → IPA
// Gothic (the "@" vertical face takes the same stand-in); on Windows only where its own face is missing.
// Installed once at start-up by the application and by every tool that draws pages.
void InstallFontSubstitutions();

// What a surface drew, for structural checks: texts with their top-left corner and extent, lines,
// boxes and circles, all in the surface's units at the time of drawing.
struct DrawnItem
{
    enum Kind { Text, Line, Box, Circle };
    Kind kind = Text;
    QString text;
    double x = 0, y = 0;   // text: top-left corner; line and box: first point; circle: centre
    double x2 = 0, y2 = 0; // text: bottom-right corner; line and box: second point; circle: radius in x2
    QString fontName;
    double fontSize = 0;
    int drawWidth = 1;
    int drawStyle = 0;
    QColor color;

    // A text at its top-left corner, its extent not yet known.
    static DrawnItem textAt(double x, double y, const QString &text, const QString &fontName, double fontSize)
    {
        DrawnItem i = at(Text, x, y);
        i.text = text;
        i.fontName = fontName;
        i.fontSize = fontSize;
        return i;
    }
    // A line, box or circle through its two points, drawn with the pen width.
    static DrawnItem shape(Kind kind, double x1, double y1, double x2, double y2, int drawWidth)
    {
        DrawnItem i = at(kind, x1, y1);
        i.x2 = x2;
        i.y2 = y2;
        i.drawWidth = drawWidth;
        return i;
    }

private:
    static DrawnItem at(Kind kind, double x, double y)
    {
        DrawnItem i;
        i.kind = kind;
        i.x = x;
        i.y = y;
        return i;
    }
};

// Where a surface's pixels are and how big its sheet is.
struct SurfaceGeometry
{
    QRectF drawable;  // the drawable area in painter (device) coordinates
    double dpiX = 96; // device pixels per inch
    double dpiY = 96;
    QSizeF sheetTwips;   // the whole sheet (paper or client area) in twips
    double penScale = 1; // device pixels per DrawWidth unit
};

class DrawingSurface
{
public:
    enum PrintEnd { NewLine, KeepLine };
    enum Style { Solid = 0, Dotted = 2, DashDot = 3 };

    DrawingSurface();
    virtual ~DrawingSurface();
    DrawingSurface(const DrawingSurface &) = delete;
    DrawingSurface &operator=(const DrawingSurface &) = delete;

    // Coordinates. Choosing a mode resets ScaleLeft and ScaleTop to 0.
    void ScaleMode(SurfaceUnits mode);
    SurfaceUnits ScaleMode() const { return m_mode; }
    void ScaleLeft(double left) { m_left = left; }
    double ScaleLeft() const { return m_left; }
    void ScaleTop(double top) { m_top = top; }
    double ScaleTop() const { return m_top; }
    // A user scale: so many units across / down the drawable area (the mode becomes 0).
    void ScaleWidth(double units);
    double ScaleWidth() const;
    void ScaleHeight(double units);
    double ScaleHeight() const;
    // The whole sheet in twips.
    double Width() const;
    double Height() const;

    // Fonts: a face name ("@" first selects the vertical-writing face) and a size in points.
    void FontName(const QString &name);
    QString FontName() const { return m_fontName; }
    void FontSize(double points);
    double FontSize() const { return m_fontSize; }

    // The top-left corner where the next text starts.
    void CurrentX(double x) { m_x = x; }
    double CurrentX() const { return m_x; }
    void CurrentY(double y) { m_y = y; }
    double CurrentY() const { return m_y; }

    // Prints the text at the current point. With a line end the point goes to the left edge of the
    // next line; without, it stays on the same top line at the end of the text, so the next piece
    // (a smaller size, too: a raised exponent) continues there. The vertical-writing face draws
    // every glyph turned a quarter to the left, reading upwards, in a cell TextHeight wide and
    // TextWidth tall whose top-left corner is the current point.
    void Print(const QString &text, PrintEnd end = NewLine);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QStringLiteral("A")) const;

    // Pens: width in device pixels (at least 1), style, colour of texts and uncoloured lines.
    void DrawWidth(int pixels);
    int DrawWidth() const { return m_drawWidth; }
    void DrawStyle(int style) { m_drawStyle = style; }
    int DrawStyle() const { return m_drawStyle; }
    void ForeColor(const QColor &color) { m_foreColor = color; }
    QColor ForeColor() const { return m_foreColor; }

    // Lines; the end point becomes the current point.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor &color);
    void LineBox(double x1, double y1, double x2, double y2);
    void LineBox(double x1, double y1, double x2, double y2, const QColor &color);
    // From the current point.
    void LineTo(double x2, double y2);
    void LineTo(double x2, double y2, const QColor &color);
    // An outline circle in the current pen width; the radius is in horizontal units.
    void Circle(double x, double y, double radius, const QColor &color);

    // Clears the drawing (window and image surfaces).
    virtual void Cls();
    // Ends the document: what was drawn since the last end prints as one page.
    virtual void EndDoc();
    // The name of the document that begins with the next drawing, as a print queue shows it (printers
    // only; other surfaces have no queue).
    virtual void DocName(const QString &) {}
    // The paper size code (PaperSizeA4 and the others of the printer settings) and the orientation code
    // (OrientationPortrait, OrientationLandscape). Surfaces that are not a printer report A4 portrait and
    // refuse other values.
    virtual int PaperSize() const { return PaperSizeA4; }
    virtual bool PaperSize(int code) { return code == PaperSizeA4; }
    virtual int Orientation() const { return OrientationPortrait; }
    virtual bool Orientation(int orientation) { return orientation == OrientationPortrait; }

    // Structural checks: while recording, every text, line and circle is logged.
    void setRecording(bool on) { m_recording = on; }
    const QList<DrawnItem> &recorded() const { return m_recorded; }
    void clearRecorded() { m_recorded.clear(); }

    // The font the surface would draw with now (family resolved through the substitutions).
    QFont currentFont() const;

protected:
    // The painter on the current page, begun when needed; nullptr when the page cannot be drawn.
    virtual QPainter *painter() = 0;
    // The device texts are measured on.
    virtual const QPaintDevice *measureDevice() const = 0;
    virtual SurfaceGeometry geometry() const = 0;

private:
    // Device pixels per unit along one axis: its resolution, its drawable extent in pixels, its user extent.
    double pxPerUnit(double dpi, double drawableExtent, double userExtent) const;
    double pxPerUnitX() const;
    double pxPerUnitY() const;
    QPointF toDevice(double x, double y) const;
    void recordShape(DrawnItem::Kind kind, double x1, double y1, double x2, double y2, const QColor &color);
    void strokeLine(double x1, double y1, double x2, double y2, const QColor &color);
    QFont measuredFont() const;

    SurfaceUnits m_mode = TwipUnits;
    double m_left = 0, m_top = 0;
    double m_userWidth = 0, m_userHeight = 0; // mode 0 only
    QString m_fontName = QStringLiteral("ＭＳ 明朝");
    double m_fontSize = 10.5;
    double m_x = 0, m_y = 0;
    int m_drawWidth = 1;
    int m_drawStyle = 0;
    QColor m_foreColor = Qt::black;
    bool m_recording = false;
    QList<DrawnItem> m_recorded;
};

// The A4 lock: A4 portrait on the surface. A printer that refuses A4 or portrait keeps its page, and
// IsA4Portrait tells.
void LockA4Portrait(DrawingSurface &surface);
bool IsA4Portrait(const DrawingSurface &surface);

// An image: the whole sheet of the given paper size at the given resolution, its drawable area the
// paper less the margins. Used for PNG sheets, for the preview window's picture and by the tests.
class ImageSurface : public DrawingSurface
{
public:
    // Paper in millimetres; margins (left, top, right, bottom) in millimetres.
    ImageSurface(QSizeF paperMm, double dpi, QMarginsF marginsMm = {}, double penScale = 1,
                 const QColor &background = Qt::white);
    // A client area of so many device pixels at the given resolution (the preview).
    ImageSurface(QSize pixels, double dpi, double penScale, const QColor &background);
    ~ImageSurface() override;

    void Cls() override;
    void EndDoc() override;
    // The picture drawn so far (ends the painting; a later drawing call begins it again).
    const QImage &image();
    // Writes the picture as PNG, replacing the file atomically; error says why it could not.
    bool savePng(const QString &path, QString *error = nullptr);

protected:
    QPainter *painter() override;
    const QPaintDevice *measureDevice() const override { return &m_image; }
    SurfaceGeometry geometry() const override { return m_geometry; }

private:
    QImage m_image;
    QColor m_background;
    SurfaceGeometry m_geometry;
    std::unique_ptr<QPainter> m_painter;
};

// A PDF file of A4 portrait pages with the fonts embedded. EndDoc ends the page; drawing after it
// begins the next page of the same file. The pages are drawn in memory; finish() (or the destructor)
// puts the file in place whole, replacing an earlier one atomically, once something was drawn.
class PdfSurface : public DrawingSurface
{
public:
    explicit PdfSurface(const QString &path, double dpi = 1200);
    // The PDF goes to the device (open for writing), for a caller that puts the file in place itself.
    explicit PdfSurface(QIODevice *device, double dpi = 1200);
    ~PdfSurface() override;

    void EndDoc() override;
    // Ends the document and, for a file, writes it (nothing when no page was drawn). False with a
    // Japanese reason in error when the PDF could not be made or the file not written.
    bool finish(QString *error = nullptr);
    // Ends the document without writing anything: an earlier file of the name stays as it was.
    void discard();
    int pagesEnded() const { return m_pagesEnded; }

protected:
    QPainter *painter() override;
    const QPaintDevice *measureDevice() const override;
    SurfaceGeometry geometry() const override { return m_geometry; }

private:
    void setUp(double dpi);

    QString m_path; // empty: the caller's device
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer; // over m_bytes, for a file
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    SurfaceGeometry m_geometry;
    bool m_pageOpen = false;
    bool m_needNewPage = false;
    bool m_beginFailed = false;
    int m_pagesEnded = 0;
};

// A4 in millimetres.
inline constexpr double A4WidthMm = 210.0;
inline constexpr double A4HeightMm = 297.0;
