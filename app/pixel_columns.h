#pragma once
// PixelColumns: vertical runs of pixels of one colour, set straight into an
// image of a rectangle of a raster painter and drawn onto it in one go. A
// dense trace is hundreds of such runs; the painter's own vertical strokes
// fill each pixel as a span of its own row, which costs several times as
// much as setting it. Only for a raster painter with no transform of its
// own (a window, an image): a printer, a PDF or a scaled preview page gets
// the painter's strokes, as vectors.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

class PixelColumns {
public:
    PixelColumns(const QPainter& painter, const QRectF& area, const QColor& color);

    // Whether runs can be set for this painter; else Add and DrawOn do nothing.
    bool Usable() const { return !m_image.isNull(); }
    // The run at x from y `top` to `bottom` (the painter's coordinates;
    // top <= bottom), one device pixel wide, cut to the area.
    void Add(double x, double top, double bottom);
    void DrawOn(QPainter& painter) const;

private:
    QImage m_image;
    QPointF m_origin;  // the image's top left, on a device pixel
    double m_ratio = 1;
    QRgb m_pixel = 0;
};
