#pragma once
// PixelColumns: vertical runs of pixels, set straight into the pixels of
// a rectangle of a raster painter. A dense trace is hundreds of such runs;
// the painter's own vertical strokes fill each pixel as a span of its own
// row, which costs several times as much as setting it. Only for a raster
// painter with no transform of its own (a window, an image): a printer, a
// PDF or a scaled preview page gets the painter's strokes, as vectors.
// Runs of several traces are set in the order added, the later over the
// earlier. The runs are kept as the first and last row of each column and
// set at the one flush: after it the object is no longer Usable, and later
// runs are the painter's to draw.
//
// Where the painter's device is an image of 32-bit pixels (a window's
// backing store, a QImage), only the runs' own pixels change, set in
// that image, within the painter's clip and the region being painted. Else
// they go into an image of their own that is drawn over the area: its
// rows that hold runs are drawn whole, their other pixels the background,
// opaque (which the painter copies rather than blends) but for the edge
// pixels, left transparent (a frame drawn along the area's edge stays, the
// runs over it). So within its edge pixels the area must hold only its
// background colour until the runs are flushed.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <vector>

class QPainter;

class PixelColumns {
public:
    PixelColumns(const QPainter& painter, const QRectF& area, const QColor& background);
    ~PixelColumns();
    PixelColumns(const PixelColumns&) = delete;
    PixelColumns& operator=(const PixelColumns&) = delete;

    // Whether runs can be set for this painter, and have not been flushed
    // yet; else Add and Flush do nothing.
    bool Usable() const { return m_usable; }
    // The run at x from y `top` to `bottom` (the painter's coordinates;
    // top <= bottom), one device pixel wide, cut to the area.
    void Add(double x, double top, double bottom, const QColor& color);
    // Draws the runs added onto `painter`, so that what it draws next lies
    // over them; none may be added after.
    void Flush(QPainter& painter);

private:
    // Runs of one colour, at most one per column: the first and the last
    // row of each column's (first > last: none).
    struct Layer {
        QRgb pixel = 0;
        std::vector<std::int32_t> first;
        std::vector<std::int32_t> last;
    };
    Layer& LayerFor(QRgb pixel, int column);
    // Takes the painter's image as the target, when the runs can be set
    // into it.
    void TargetDevice(const QPainter& painter);
    // Sets the runs into the painter's image.
    void SetIntoTarget() const;
    // The image of its own; false when there is none to be had.
    bool Ready();
    void SetRows();
    // The runs as the painter's rectangles, when there is no image.
    void FillRuns(QPainter& painter) const;

    bool m_usable = false;
    QPointF m_origin;  // the image's top left, on a device pixel
    QSize m_pixels;    // the image's size
    double m_ratio = 1;
    QRgb m_background = 0;
    std::vector<Layer> m_layers;  // not drawn yet, the earliest first
    int m_top = 0;                // the rows they hold
    int m_bottom = -1;
    std::size_t m_runPixels = 0;  // and their pixels
    QImage m_image;
    QImage* m_target = nullptr;       // the painter's image, while it paints
    QPoint m_targetOrigin;            // where the area's top left pixel is in it
    std::vector<QRect> m_targetClip;  // the target's pixels that may be set
};
