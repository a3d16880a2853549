// The legend goes where it meets the fewest drawn strokes, inside the plot.

#include "plot/legend_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const PixelBox kArea {0, 0, 400, 300};

std::vector<Stroke> Line(std::vector<PixelPoint> points)
{
    return StrokesOfLine(points);
}

bool Inside(const PixelBox& box)
{
    return box.left >= kArea.left && box.right <= kArea.right && box.top >= kArea.top && box.bottom <= kArea.bottom;
}

}  // namespace

TEST(LegendPlace, GoesToTheCornerTheLineLeavesFree)
{
    struct Case {
        const char* name;
        std::vector<PixelPoint> line;
        double left;
        double top;
    };
    const Case cases[] = {
        // A %T baseline along the top: the legend goes below.
        {"baseline at the top", {{0, 20}, {400, 20}}, 10, 300 - 10 - 50},
        // A line rising to the top right: the top left is free.
        {"rising line", {{0, 290}, {400, 5}}, 10, 10},
        // A band filling the top left: the top right.
        {"band at the top left", {{0, 150}, {60, 10}, {120, 150}, {400, 150}}, 400 - 10 - 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Stroke> strokes = Line(c.line);
        const PixelBox box = PlaceLegend(kArea, 100, 50, 10, strokes);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        for (const Stroke& s : strokes)
            EXPECT_FALSE(box.Meets(s.x, s.top, s.bottom)) << s.x;
        EXPECT_TRUE(Inside(box));
    }
}

TEST(LegendPlace, StrokesCoverEveryColumnASegmentCrosses)
{
    const std::vector<Stroke> strokes = StrokesOfLine({{0.5, 0}, {10.5, 100}});
    ASSERT_FALSE(strokes.empty());
    // Every column between has a stroke and the strokes join up.
    for (double x = 1; x < 10; ++x) {
        const bool met = std::any_of(strokes.begin(), strokes.end(), [x](const Stroke& s) {
            return std::abs(s.x - (x + 0.5)) < 0.51 && s.top <= (x - 0.5) * 10 + 1e-9 && s.bottom >= (x - 0.5) * 10;
        });
        EXPECT_TRUE(met) << x;
    }
}

TEST(LegendPlace, ALegendLargerThanThePlotStaysInsideIt)
{
    const PixelBox box = PlaceLegend({0, 0, 80, 40}, 100, 50, 10, {});
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 80);
    EXPECT_LE(box.bottom, 40);
}
