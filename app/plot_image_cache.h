#pragma once
// PlotImageCache: the last picture of a plot window kept as an image, so
// that a repaint of an unchanged window (an expose, a status-bar read-out,
// a drag rectangle drawn over it) copies it instead of drawing the traces
// again. The picture is drawn anew whenever anything it shows may differ:
// the window's size or pixel ratio, the part shown, the traces or the
// losses (a generation the view counts up), N, the title or the font.

#include "plot/plot_navigation.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

class QPainter;

struct PlotImageKey {
    QSize size;
    double pixelRatio = 1;
    AxisSpan x;
    AxisSpan y;
    std::uint64_t generation = 0;
    int every = 0;
    std::string title;
    QFont font;

    bool operator==(const PlotImageKey& other) const;
};

class PlotImageCache {
public:
    // The picture for `key`, drawn by `draw` (on a painter of the image,
    // with the key's font) when the last one was for another key.
    const QImage& Picture(const PlotImageKey& key, const std::function<void(QPainter&)>& draw);
    void Clear() { m_image = {}; }

private:
    PlotImageKey m_key;
    QImage m_image;
};
