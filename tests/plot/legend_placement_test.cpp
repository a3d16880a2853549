// The legend's place: the spot inside the plot where its box covers the
// fewest drawn segments, the upper left when several tie.

#include "plot/legend_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Line = std::vector<PlotPoint>;

// A plot of 400 x 200 pixels from (0, 0); a legend of 100 x 40, 10 from
// the edges: its edge spots are x 10, 290 or 150 and y 10 or 150, its grid
// spots x 10, 80, 150, 220, 290 and y 10, 45, 80, 115, 150.
const PlotBox kPlot {0, 0, 400, 200};
constexpr double kWidth = 100;
constexpr double kHeight = 40;
constexpr double kMargin = 10;

const Line kAlongTheTop {{0, 20}, {400, 20}};
const Line kAlongTheBottom {{0, 180}, {400, 180}};
const Line kDownTheLeft {{30, 0}, {30, 200}};
const Line kDownTheMiddle {{200, 0}, {200, 200}};
const Line kUpperRightCorner {{300, 0}, {400, 60}};  // crosses the upper right spot, no vertex in it
const Line kOneLowerLeftPoint {{50, 170}};

struct PlacementCase {
    const char* what;
    std::vector<const Line*> lines;
    PlotPoint expected;
};

const PlacementCase kPlacementCases[] = {
    {"nothing drawn: upper left", {}, {10, 10}},
    {"a baseline along the top: lower left", {&kAlongTheTop}, {10, 150}},
    {"the top and the left taken: lower right", {&kAlongTheTop, &kDownTheLeft}, {290, 150}},
    {"a segment through the upper right spot", {&kDownTheLeft, &kUpperRightCorner}, {290, 150}},
    {"every corner taken: the middle of an edge",
     {&kAlongTheBottom, &kDownTheLeft, &kUpperRightCorner, &kOneLowerLeftPoint},
     {150, 10}},
    {"the top and the bottom taken: the first free spot of the grid", {&kAlongTheTop, &kAlongTheBottom}, {10, 45}},
    {"a point alone counts", {&kAlongTheTop, &kOneLowerLeftPoint}, {290, 150}},
    {"ties go to the first spot in order", {&kDownTheMiddle, &kAlongTheTop}, {10, 150}},
};

TEST(LegendPlacement, TakesTheSpotThatCoversTheFewestSegments)
{
    for (const PlacementCase& c : kPlacementCases) {
        const PlotPoint at = PlaceLegend(kPlot, kWidth, kHeight, c.lines, kMargin);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(LegendPlacement, CountsSegmentsThatCrossTheBox)
{
    const PlotBox box {100, 100, 200, 150};
    const Line crossing {{50, 125}, {250, 125}};             // no vertex inside
    const Line passing {{50, 90}, {250, 95}};                // above it
    const Line diagonalMiss {{90, 160}, {210, 200}};         // below-left to below-right
    const Line inside {{120, 110}, {130, 120}, {140, 130}};  // two segments inside
    const Line touching {{200, 150}, {260, 170}};            // at its corner
    const Line pointInside {{150, 125}};
    const Line pointOutside {{10, 10}};
    EXPECT_EQ(CoveredSegments(box, {&crossing}), 1u);
    EXPECT_EQ(CoveredSegments(box, {&passing}), 0u);
    EXPECT_EQ(CoveredSegments(box, {&diagonalMiss}), 0u);
    EXPECT_EQ(CoveredSegments(box, {&inside}), 2u);
    EXPECT_EQ(CoveredSegments(box, {&touching}), 1u);
    EXPECT_EQ(CoveredSegments(box, {&pointInside, &pointOutside}), 1u);
    EXPECT_EQ(CoveredSegments(box, {&crossing, &inside, &passing}), 3u);
}

// A trace drawn column by column (x never falling, vertical runs within a
// column) is counted from the segments within the box's x range alone: the
// same count as for the same line backwards, looked at segment by segment.
TEST(LegendPlacement, ALineOfRisingXCountsAsEverySegmentLookedAt)
{
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> pixel(0, 60);
    std::uniform_int_distribution<int> step(0, 2);
    for (int round = 0; round < 300; ++round) {
        Line line;
        for (int x = 0; x < 60; x += step(random))
            line.push_back({static_cast<double>(x), static_cast<double>(pixel(random))});
        const Line backwards(line.rbegin(), line.rend());
        const double left = pixel(random);
        const double top = pixel(random);
        // Boxes whose edges fall on vertices' x, and boxes of no width.
        const PlotBox box {left, top, left + pixel(random) % 20, top + pixel(random) % 20};
        ASSERT_EQ(CoveredSegments(box, {&line}), CoveredSegments(box, {&backwards}))
            << "round " << round << ", box " << box.left << " " << box.top << " " << box.right << " " << box.bottom;
    }
}

// Among random lines the legend goes to the first spot, in the order of
// the rule, of those whose box covers the fewest segments, each counted in
// full.
TEST(LegendPlacement, TakesTheFirstOfTheSpotsThatCoverTheFewest)
{
    std::vector<PlotPoint> spots {{10, 10}, {290, 10}, {10, 150}, {290, 150}, {150, 10}, {150, 150}};
    for (const double y : {10, 45, 80, 115, 150})
        for (const double x : {10, 80, 150, 220, 290})
            spots.push_back({x, y});
    std::mt19937 random(20261220);
    std::uniform_real_distribution<double> across(0, 400);
    std::uniform_real_distribution<double> down(0, 200);
    std::uniform_int_distribution<int> vertices(1, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<Line> lines(3);
        for (Line& line : lines)
            for (int v = vertices(random); v > 0; --v)
                line.push_back({across(random), down(random)});
        const std::vector<const Line*> drawn {&lines[0], &lines[1], &lines[2]};
        PlotPoint expected = spots.front();
        std::size_t fewest = SIZE_MAX;
        for (const PlotPoint& spot : spots)
            if (const std::size_t covered = CoveredSegments({spot.x, spot.y, spot.x + kWidth, spot.y + kHeight}, drawn);
                covered < fewest) {
                fewest = covered;
                expected = spot;
            }
        const PlotPoint at = PlaceLegend(kPlot, kWidth, kHeight, drawn, kMargin);
        ASSERT_EQ(at.x, expected.x) << "round " << round;
        ASSERT_EQ(at.y, expected.y) << "round " << round;
    }
}

TEST(LegendPlacement, ALegendLargerThanThePlotGoesUpperLeft)
{
    const PlotPoint at = PlaceLegend(kPlot, 390, 40, {&kAlongTheTop}, kMargin);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 10);
}

}  // namespace
