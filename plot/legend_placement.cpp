#include "legend_placement.h"

#include <algorithm>
#include <limits>

namespace {

// Spots per row and per column of the grid tried after the edges.
constexpr int kGridSteps = 5;

bool Inside(const PlotBox& box, const PlotPoint& point)
{
    return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

// Narrows [enter, leave] of the segment's parameter by one edge
// (Liang-Barsky): the segment runs `delta` along an axis and starts `start`
// past the edge (positive: inside).
bool ClipEdge(double delta, double start, double& enter, double& leave)
{
    if (delta == 0)
        return start >= 0;
    const double t = -start / delta;
    if (delta > 0)
        enter = std::max(enter, t);
    else
        leave = std::min(leave, t);
    return enter <= leave;
}

bool Crosses(const PlotBox& box, const PlotPoint& a, const PlotPoint& b)
{
    // Most segments lie wholly to one side of the box: passed over at once.
    if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right || std::max(a.y, b.y) < box.top ||
        std::min(a.y, b.y) > box.bottom)
        return false;
    // Most of the others (a dense trace's) have an end inside it.
    if (Inside(box, a) || Inside(box, b))
        return true;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double enter = 0;
    double leave = 1;
    return ClipEdge(dx, a.x - box.left, enter, leave) && ClipEdge(-dx, box.right - a.x, enter, leave) &&
           ClipEdge(dy, a.y - box.top, enter, leave) && ClipEdge(-dy, box.bottom - a.y, enter, leave);
}

// A drawn line, and whether its x never falls (a trace drawn column by
// column): then only its segments within a box's x range are looked at.
struct DrawnLine {
    const std::vector<PlotPoint>* points;
    bool rising;
};

std::vector<DrawnLine> DrawnLines(const std::vector<const std::vector<PlotPoint>*>& lines)
{
    std::vector<DrawnLine> drawn;
    for (const std::vector<PlotPoint>* line : lines) {
        const bool rising = std::adjacent_find(line->begin(), line->end(), [](const PlotPoint& a, const PlotPoint& b) {
                                return !(b.x >= a.x);
                            }) == line->end();
        drawn.push_back({line, rising});
    }
    return drawn;
}

// The rows that the part of a segment within a range of x spans.
struct RowSpan {
    double top;
    double bottom;
};

// For the lines of rising x, the row spans of their segments' parts
// within [left, right]: a box over that range covers such a segment when
// its rows meet the segment's span, so boxes over one range (the spots of
// a grid's column) are counted from the spans alone.
struct Slab {
    double left = 0;
    double right = 0;
    std::vector<std::vector<RowSpan>> spans;  // per line; none for lines that are not rising
};

Slab SlabOf(double left, double right, const std::vector<DrawnLine>& lines)
{
    Slab slab {left, right, std::vector<std::vector<RowSpan>>(lines.size())};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<PlotPoint>& line = *lines[k].points;
        if (!lines[k].rising || line.size() < 2)
            continue;
        // Segment i runs from point i - 1 to i: those ending left of the
        // range, or starting right of it, do not reach into it.
        const auto byX = [](const PlotPoint& p, double x) { return p.x < x; };
        const auto leftmost = std::lower_bound(line.begin(), line.end(), left, byX);
        const auto rightmost =
            std::upper_bound(line.begin(), line.end(), right, [](double x, const PlotPoint& p) { return x < p.x; });
        const std::size_t first = std::max<std::size_t>(1, static_cast<std::size_t>(leftmost - line.begin()));
        const std::size_t last = std::min(line.size(), static_cast<std::size_t>(rightmost - line.begin()) + 1);
        std::vector<RowSpan>& spans = slab.spans[k];
        for (std::size_t i = first; i < last; ++i) {
            const PlotPoint& a = line[i - 1];
            const PlotPoint& b = line[i];
            // Where the segment crosses an end of the range (then a.x < b.x).
            const auto at = [&](double x) { return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x); };
            const double from = a.x < left ? at(left) : a.y;
            const double to = b.x > right ? at(right) : b.y;
            spans.push_back({std::min(from, to), std::max(from, to)});
        }
    }
    return slab;
}

// The segments of `lines` that `box` covers, those of rising lines by the
// spans of `slab` (of the box's x range).
std::size_t Covered(const PlotBox& box, const std::vector<DrawnLine>& lines, const Slab& slab)
{
    std::size_t covered = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<PlotPoint>& line = *lines[k].points;
        if (line.size() == 1) {
            covered += Inside(box, line.front()) ? 1 : 0;
        } else if (lines[k].rising) {
            for (const RowSpan& span : slab.spans[k])
                covered += span.bottom >= box.top && span.top <= box.bottom ? 1 : 0;
        } else {
            for (std::size_t i = 1; i < line.size(); ++i)
                covered += Crosses(box, line[i - 1], line[i]) ? 1 : 0;
        }
    }
    return covered;
}

}  // namespace

std::size_t CoveredSegments(const PlotBox& box, const std::vector<const std::vector<PlotPoint>*>& lines)
{
    const std::vector<DrawnLine> drawn = DrawnLines(lines);
    return Covered(box, drawn, SlabOf(box.left, box.right, drawn));
}

PlotPoint PlaceLegend(const PlotBox& plot, double width, double height,
                      const std::vector<const std::vector<PlotPoint>*>& lines, double margin)
{
    const double left = plot.left + margin;
    const double top = plot.top + margin;
    const double right = plot.right - margin - width;
    const double bottom = plot.bottom - margin - height;
    if (right < left || bottom < top)
        return {left, top};
    const double middle = (left + right) / 2;
    // The corners and the middles of the top and bottom edges first, then
    // a grid over the plot, row by row from the top.
    std::vector<PlotPoint> spots {{left, top},     {right, top},  {left, bottom},
                                  {right, bottom}, {middle, top}, {middle, bottom}};
    for (int row = 0; row < kGridSteps; ++row)
        for (int column = 0; column < kGridSteps; ++column)
            spots.push_back(
                {left + (right - left) * column / (kGridSteps - 1), top + (bottom - top) * row / (kGridSteps - 1)});
    const std::vector<DrawnLine> drawn = DrawnLines(lines);
    // The grid's columns hold all the spots: a slab each.
    std::vector<Slab> slabs;
    slabs.reserve(spots.size());
    const auto slabAt = [&](double x) -> const Slab& {
        for (const Slab& slab : slabs)
            if (slab.left == x)
                return slab;
        return slabs.emplace_back(SlabOf(x, x + width, drawn));
    };
    PlotPoint best = spots.front();
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const PlotPoint& spot : spots) {
        const std::size_t covered = Covered({spot.x, spot.y, spot.x + width, spot.y + height}, drawn, slabAt(spot.x));
        if (covered < fewest) {
            fewest = covered;
            best = spot;
        }
        if (fewest == 0)
            break;  // none comes before it
    }
    return best;
}
