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

// The segments of `lines` that `box` covers, counted up to `enough` at
// most: a spot that covers that many is passed over anyway.
std::size_t Covered(const PlotBox& box, const std::vector<DrawnLine>& lines, std::size_t enough)
{
    std::size_t covered = 0;
    for (const DrawnLine& drawn : lines) {
        if (covered >= enough)
            break;
        const std::vector<PlotPoint>& line = *drawn.points;
        if (line.size() == 1)
            covered += Inside(box, line.front()) ? 1 : 0;
        std::size_t first = 1;
        std::size_t last = line.size();  // past the last segment's end
        if (drawn.rising && line.size() > 1) {
            // Segment i runs from point i - 1 to i: those ending left of
            // the box, or starting right of it, cannot cross it.
            const auto byX = [](const PlotPoint& p, double x) { return p.x < x; };
            const auto leftmost = std::lower_bound(line.begin(), line.end(), box.left, byX);
            const auto rightmost = std::upper_bound(line.begin(), line.end(), box.right,
                                                    [](double x, const PlotPoint& p) { return x < p.x; });
            first = std::max<std::size_t>(1, static_cast<std::size_t>(leftmost - line.begin()));
            last = std::min(line.size(), static_cast<std::size_t>(rightmost - line.begin()) + 1);
        }
        for (std::size_t i = first; i < last && covered < enough; ++i)
            covered += Crosses(box, line[i - 1], line[i]) ? 1 : 0;
    }
    return covered;
}

}  // namespace

std::size_t CoveredSegments(const PlotBox& box, const std::vector<const std::vector<PlotPoint>*>& lines)
{
    return Covered(box, DrawnLines(lines), std::numeric_limits<std::size_t>::max());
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
    PlotPoint best = spots.front();
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const PlotPoint& spot : spots) {
        const std::size_t covered = Covered({spot.x, spot.y, spot.x + width, spot.y + height}, drawn, fewest);
        if (covered < fewest) {
            fewest = covered;
            best = spot;
        }
        if (fewest == 0)
            break;  // none comes before it
    }
    return best;
}
