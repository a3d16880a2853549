#pragma once
// Where a plot's legend goes: of a few spots inside the plot, its corners
// first, the one where the box covers the least of what is drawn, so that
// the legend hides as little of the spectrum as it can.

#include <cstddef>
#include <vector>

struct PlotPoint {
    double x = 0;  // pixels from the left
    double y = 0;  // pixels from the top
};

struct PlotBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// How much of the drawn lines (each a polyline of pixel points) `box`
// covers: the segments that cross or touch it, and for a line of one point
// that point when it lies inside.
std::size_t CoveredSegments(const PlotBox& box, const std::vector<const std::vector<PlotPoint>*>& lines);

// The top left corner for a legend of `width` x `height` pixels inside
// `plot`, `margin` pixels from its edges: of the upper left, upper right,
// lower left, lower right, upper middle and lower middle spots, then those
// of a 5 x 5 grid over the plot row by row from the top, the first that
// covers the fewest segments of `lines`. A legend larger than the plot
// (less its margins) is placed at the upper left.
PlotPoint PlaceLegend(const PlotBox& plot, double width, double height,
                      const std::vector<const std::vector<PlotPoint>*>& lines, double margin);
