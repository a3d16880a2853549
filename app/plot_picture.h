#pragma once
// PlotPicture: a spectrum drawn into a rectangle of any painter (a window,
// an image, a printed page), as the plot tool draws it: wavenumber falling
// to the right, the whole trace in blue and over it the every-N-th trace
// in orange, its points marked while they are few enough to tell apart;
// axes with round ticks, the header's axis labels, the title, the largest
// difference of thinning marked, and a legend where it covers the least.

#include "loss_scan.h"
#include "plot_series.h"

#include "plot/legend_placement.h"
#include "plot/plot_navigation.h"

#include <QRectF>

#include <functional>
#include <string>
#include <vector>

class QPainter;
class QFontMetricsF;

// The two traces of the part shown, across the plot area's pixel columns.
struct PlotTraces {
    AxisSpan x;
    int columns = 0;
    std::uint64_t every = 0;
    std::vector<ColumnSpan> all;
    std::vector<ColumnSpan> kept;

    bool Fits(const AxisSpan& span, int width, std::uint64_t interval) const
    {
        return columns == width && every == interval && x.from == span.from && x.to == span.to;
    }
    // The extent in y of the whole trace shown; false when none is.
    bool YExtent(double& minY, double& maxY) const;
};

// What a picture drew where (pixels of its painter).
struct PlotDrawn {
    QRectF plot;
    PlotBox legend;
    std::vector<PlotPoint> keptPoints;  // the marked points
    bool marked = false;                // whether the kept points were marked
};

class PlotPicture {
public:
    // The plot area of a picture filling `area`.
    static QRectF PlotArea(const QRectF& area, const QFontMetricsF& metrics);
    // The traces of `series` over `columns` columns from x.from to x.to;
    // `meanwhile` (may be empty) runs once on this thread while the pool's
    // threads trace.
    static PlotTraces Trace(const PlotSeries& series, const AxisSpan& x, int columns,
                            const std::function<void()>& meanwhile = {});

    // Draws into `area`; `loss` (may be null) marks the largest difference;
    // `title` heads the picture.
    static PlotDrawn Draw(QPainter& painter, const QRectF& area, const PlotSeries& series, const AxisSpan& x,
                          const AxisSpan& y, const PlotTraces& traces, const LossResult* loss,
                          const std::string& title);
    // The picture of a series with no point: the reason, in the middle.
    static void DrawEmpty(QPainter& painter, const QRectF& area, const std::string& reason);

    static constexpr const char* kAllColor = "#1f4e9c";  // as the plot tool draws them
    static constexpr const char* kKeptColor = "#d2491b";
    static constexpr const char* kMarkColor = "#c0102a";  // the largest difference
};
