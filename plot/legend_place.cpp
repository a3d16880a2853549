/*
 * Turns polylines into per-column strokes and picks the legend position whose box meets the fewest
 * of them. The strokes from StrokesOfLine go to PlaceLegend, which tests each candidate box
 * against them through PixelBox::Meets. Nothing is kept between calls, and y grows downwards, so a
 * top is the smaller value.
 */
#include "legend_place.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

bool PixelBox::Meets(double x, double strokeTop, double strokeBottom) const
{
    // Edges count as inside, so a stroke of no height lying on the border still meets the box.
    return x >= left && x <= right && strokeBottom >= top && strokeTop <= bottom;
}

std::vector<Stroke> StrokesOfLine(const std::vector<PixelPoint>& points)
{
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PixelPoint& to = points[i];
        if (i == 0) {
            strokes.push_back({to.x, to.y, to.y});
            continue;
        }
        const PixelPoint& from = points[i - 1];
        const double dx = to.x - from.x;
        // One stroke per column between the two points, each the part of
        // the segment over that column.
        const double low = std::min(from.x, to.x);
        const double high = std::max(from.x, to.x);
        // Columns start at whole pixels, and a and b cut each one to the segment. From (1.5, 0) to
        // (3, 3) this gives the spans 0 to 1, 1 to 3 and 3 to 3, at x 1.5, 2.5 and 3. A vertical
        // segment passes once, spanning both its ends.
        for (double x = std::floor(low); x <= high; x += 1) {
            const double a = std::max(x, low);
            const double b = std::min(x + 1, high);
            const double ya = dx != 0 ? from.y + (a - from.x) / dx * (to.y - from.y) : from.y;
            const double yb = dx != 0 ? from.y + (b - from.x) / dx * (to.y - from.y) : to.y;
            strokes.push_back({std::clamp(x + 0.5, low, high), std::min(ya, yb), std::max(ya, yb)});
        }
    }
    return strokes;
}

PixelBox PlaceLegend(const PixelBox& area, double width, double height, double inset,
                     const std::vector<Stroke>& strokes)
{
    const double left = area.left + inset;
    const double top = area.top + inset;
    const double right = area.right - inset - width;
    const double bottom = area.bottom - inset - height;
    if (right < left || bottom < top)
        return {area.left, area.top, std::min(area.right, area.left + width), std::min(area.bottom, area.top + height)};
    const double middle = (left + right) / 2;
    const std::array<PixelPoint, 6> places {
        {{left, top}, {right, top}, {left, bottom}, {right, bottom}, {middle, top}, {middle, bottom}}};
    PixelBox best;
    // One more than the highest possible count, so the first corner is taken even when it meets
    // every stroke.
    std::size_t fewest = strokes.size() + 1;
    for (const PixelPoint& place : places) {
        const PixelBox box {place.x, place.y, place.x + width, place.y + height};
        const auto met = static_cast<std::size_t>(std::count_if(
            strokes.begin(), strokes.end(), [&](const Stroke& s) { return box.Meets(s.x, s.top, s.bottom); }));
        if (met < fewest) {
            fewest = met;
            best = box;
        }
    }
    return best;
}
