#pragma once
// PlotImageCache: the picture of a plot window kept as an image, so that a
// repaint of an unchanged window (an expose, a drag rectangle drawn over
// it) copies it instead of drawing the traces again. A picture that
// differs in anything it shows (the window's size or pixel ratio, the part
// shown, the traces or the losses: a generation the view counts up, N, the
// title or the font) is drawn straight onto the window, as quick as
// without the cache; only when it is painted a second time unchanged is it
// drawn into the image, which every later repaint copies.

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
    // Paints the picture for `key` on `target` (at its origin), drawn by
    // `draw` on `target` itself or on a painter of the image with the
    // key's font.
    void Paint(QPainter& target, const PlotImageKey& key, const std::function<void(QPainter&)>& draw);
    void Clear();

private:
    PlotImageKey m_key;  // of the image
    QImage m_image;
    PlotImageKey m_painted;  // of the picture last painted
    bool m_hasPainted = false;
};
