#pragma once
// PixelColumns: vertical runs of pixels, set straight into an image of a
// rectangle of a raster painter and drawn onto it in one go. A dense trace
// is hundreds of such runs; the painter's own vertical strokes fill each
// pixel as a span of its own row, which costs several times as much as
// setting it. Only for a raster painter with no transform of its own (a
// window, an image): a printer, a PDF or a scaled preview page gets the
// painter's strokes, as vectors. Runs of several traces share the image,
// the later over the earlier; the image is made at the first run.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

class PixelColumns {
public:
    PixelColumns(const QPainter& painter, const QRectF& area);

    // Whether runs can be set for this painter; else Add and Flush do nothing.
    bool Usable() const { return m_usable; }
    // The run at x from y `top` to `bottom` (the painter's coordinates;
    // top <= bottom), one device pixel wide, cut to the area.
    void Add(double x, double top, double bottom, const QColor& color);
    // Draws the runs added since the last flush onto `painter`, so that
    // what it draws next lies over them.
    void Flush(QPainter& painter);

private:
    bool m_usable = false;
    QRectF m_area;
    QImage m_image;
    QPointF m_origin;  // the image's top left, on a device pixel
    double m_ratio = 1;
    bool m_pending = false;  // runs not drawn yet
    bool m_drawn = false;    // the image holds runs already drawn
};
