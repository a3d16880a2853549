// Zoom and pan arithmetic of a plot, as a table: each step from a view of
// x 4000 -> 0 (falling) and y 0 -> 1, and the view it leaves.

#include "plot/plot_navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each table row hands its step to a fresh view and compares both axis spans, within 1e-9, and the
// y-zoom flag with the row's figures. Positions are fractions of the shown span, 0 at an axis's
// start and 1 at its end, and a zoom keeps the value under its position in place. The remaining
// tests cover what the table does not: the end of a y zoom, the limit of repeated zooming, and
// data with no width.
struct Step {
    std::string name;
    std::function<void(PlotNavigation&)> act;
    AxisSpan x;
    AxisSpan y;
    bool yZoomed;
};

// The two calls give different y ranges, so a row shows which one a step ends on: ShowAll returns
// to 0.005 .. 0.995 from SetData, while x steps keep the -0.05 .. 1.05 of FollowY.
PlotNavigation Start()
{
    PlotNavigation navigation;
    navigation.SetData(0, 4000, 0.05, 0.95);  // y padded by 5 % of 0.9
    navigation.FollowY(0, 1);                 // the part shown: y 0 .. 1 padded
    return navigation;
}

}  // namespace

TEST(PlotNavigation, StepsMoveTheViewAsTheTableSays)
{
    const double yLow = -0.05;
    const double yHigh = 1.05;
    const std::vector<Step> steps = {
        {"show all", [](PlotNavigation& n) { n.ShowAll(); }, {4000, 0}, {0.05 - 0.045, 0.95 + 0.045}, false},
        {"wheel in at the left edge", [](PlotNavigation& n) { n.ZoomX(0, 0.5); }, {4000, 2000}, {yLow, yHigh}, false},
        {"wheel in at the right edge", [](PlotNavigation& n) { n.ZoomX(1, 0.5); }, {2000, 0}, {yLow, yHigh}, false},
        {"wheel in at a quarter", [](PlotNavigation& n) { n.ZoomX(0.25, 0.5); }, {3500, 1500}, {yLow, yHigh}, false},
        {"wheel out in the middle", [](PlotNavigation& n) { n.ZoomX(0.5, 2); }, {6000, -2000}, {yLow, yHigh}, false},
        {"shift wheel in at the bottom", [](PlotNavigation& n) { n.ZoomY(0, 0.5); }, {4000, 0}, {yLow, 0.5}, true},
        {"drag a rectangle",
         [](PlotNavigation& n) { n.ZoomTo(0.75, 0.2, 0.25, 0.8, 0.01); },
         {3000, 1000},
         {yLow + 0.2 * 1.1, yLow + 0.8 * 1.1},
         true},
        {"a drag too small",
         [](PlotNavigation& n) { n.ZoomTo(0.5, 0.5, 0.505, 0.9, 0.01); },
         {4000, 0},
         {yLow, yHigh},
         false},
        {"pan right", [](PlotNavigation& n) { n.PanX(0.1); }, {3600, -400}, {yLow, yHigh}, false},
        {"pan left", [](PlotNavigation& n) { n.PanX(-0.25); }, {5000, 1000}, {yLow, yHigh}, false},
        {"pan up", [](PlotNavigation& n) { n.PanY(0.5); }, {4000, 0}, {yLow + 0.55, yHigh + 0.55}, true},
        {"zoom y, then y no longer follows",
         [](PlotNavigation& n) {
             // A factor of 1 changes no limits but still counts as a y zoom, so the FollowY after
             // it must have no effect.
             n.ZoomY(0.5, 1);
             n.FollowY(5, 6);
         },
         {4000, 0},
         {yLow, yHigh},
         true},
        {"follow y while not zoomed", [](PlotNavigation& n) { n.FollowY(2, 4); }, {4000, 0}, {1.9, 4.1}, false},
        {"zoom in and back out",
         [](PlotNavigation& n) {
             // Position 0.3 is x = 2800: the first zoom leaves 3760 -> 560, and since 0.8 * 1.25 =
             // 1 the second restores 4000 -> 0.
             n.ZoomX(0.3, 0.8);
             n.ZoomX(0.3, 1.25);
         },
         {4000, 0},
         {yLow, yHigh},
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        PlotNavigation navigation = Start();
        step.act(navigation);
        EXPECT_NEAR(navigation.X().from, step.x.from, 1e-9);
        EXPECT_NEAR(navigation.X().to, step.x.to, 1e-9);
        EXPECT_NEAR(navigation.Y().from, step.y.from, 1e-9);
        EXPECT_NEAR(navigation.Y().to, step.y.to, 1e-9);
        EXPECT_EQ(navigation.YZoomed(), step.yZoomed);
    }
}

TEST(PlotNavigation, ShowAllEndsTheYZoomAndZoomStopsShortOfNothing)
{
    PlotNavigation navigation = Start();
    navigation.ZoomY(0.5, 0.5);
    navigation.ShowAll();
    EXPECT_FALSE(navigation.YZoomed());
    // Halving 4000 two hundred times would go far below the spacing of doubles near 2000, and both
    // ends would become equal; the zoom has to stop while they still differ.
    for (int i = 0; i < 200; ++i)
        navigation.ZoomX(0.5, 0.5);
    EXPECT_GT(navigation.X().from - navigation.X().to, 0);
    EXPECT_NEAR(navigation.X().At(0.5), 2000, 1e-3);
}

TEST(PlotNavigation, ASingleWavenumberStillHasASpan)
{
    PlotNavigation navigation;
    navigation.SetData(1000, 1000, 2, 2);
    EXPECT_EQ(navigation.X().from, 1000.5);
    EXPECT_EQ(navigation.X().to, 999.5);
    EXPECT_LT(navigation.Y().from, 2);
    EXPECT_GT(navigation.Y().to, 2);
}
