#pragma once
// Where a plot's legend covers the least of what is drawn: of the places
// along the plot area's edges (its corners first, then the middles of the
// top and the bottom edge), the one whose box meets the fewest drawn
// strokes; the earlier place on a tie. Strokes are what a trace draws per
// pixel column (StrokesOfLine), points being strokes of no height.

#include <vector>

struct PixelPoint {
    double x = 0;
    double y = 0;
};

struct PixelBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool Meets(double x, double top, double bottom) const;
};

// A vertical stroke at x from `top` to `bottom` (top <= bottom).
struct Stroke {
    double x = 0;
    double top = 0;
    double bottom = 0;
};

// The strokes a line through `points` draws: per pixel column that a
// segment crosses, from where the segment enters it to where it leaves.
std::vector<Stroke> StrokesOfLine(const std::vector<PixelPoint>& points);

// A box of `width` x `height`, `inset` in from the edges of `area`, at the
// place that meets the fewest strokes; when it does not fit, at the top
// left, cut to the area.
PixelBox PlaceLegend(const PixelBox& area, double width, double height, double inset,
                     const std::vector<Stroke>& strokes);
