// The sketch of a series: exact while small, bounded by the columns once
// binned, whatever order and range the x values come in.

#include "plot/series_sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

TEST(SeriesSketch, HoldsASmallSeriesPointForPoint)
{
    SeriesSketch sketch;
    for (int i = 0; i < 100; ++i)
        sketch.Add({static_cast<double>(100 - i), static_cast<double>(i % 3)});
    ASSERT_TRUE(sketch.IsExact());
    const std::vector<SpectrumPoint> line = sketch.Trace(100, 1, 10);
    ASSERT_EQ(line.size(), 100u);
    EXPECT_EQ(line[4].x, 96);
    EXPECT_EQ(line[4].y, 1);
}

struct OrderCase {
    const char* name;
    double (*x)(std::uint64_t i, std::mt19937_64& random);
};

// Rising, falling, jumping about, and widening at both ends by turns.
const OrderCase kOrders[] = {
    {"rising", [](std::uint64_t i, std::mt19937_64&) { return 400 + 0.001 * static_cast<double>(i); }},
    {"falling", [](std::uint64_t i, std::mt19937_64&) { return 4000 - 0.001 * static_cast<double>(i); }},
    {"random",
     [](std::uint64_t, std::mt19937_64& random) { return 400 + static_cast<double>(random() % 3600000) / 1000; }},
    {"outwards",
     [](std::uint64_t i, std::mt19937_64&) {
         const double step = 0.0011 * static_cast<double>(i);
         return i % 2 == 0 ? 2200 + step : 2200 - step;
     }},
};

TEST(SeriesSketch, TracesAtMostTwoPointsPerColumnInAnyOrder)
{
    constexpr std::uint64_t kPoints = 2'000'000;
    constexpr int kColumns = 640;
    for (const OrderCase& order : kOrders) {
        std::mt19937_64 random(7);
        SeriesSketch sketch;
        double lowY = 1e9;
        double highY = -1e9;
        for (std::uint64_t i = 0; i < kPoints; ++i) {
            const double x = order.x(i, random);
            const double y = std::sin(x / 30) + (i == 1234567 ? 5 : 0);  // one spike
            lowY = std::min(lowY, y);
            highY = std::max(highY, y);
            sketch.Add({x, y});
        }
        ASSERT_FALSE(sketch.IsExact()) << order.name;
        EXPECT_EQ(sketch.Count(), kPoints);
        const double left = sketch.MaxX();
        const double right = sketch.MinX();
        const std::vector<SpectrumPoint> line = sketch.Trace(left, right, kColumns);
        EXPECT_LE(line.size(), 2u * kColumns) << order.name;
        EXPECT_GE(line.size(), 2u * kColumns * 9 / 10) << order.name << ": columns left empty";
        // The extremes survive, the spike among them; every point lies in
        // the series' x range, its columns in order of falling x.
        const auto [lowest, highest] = std::minmax_element(
            line.begin(), line.end(), [](const SpectrumPoint& a, const SpectrumPoint& b) { return a.y < b.y; });
        EXPECT_EQ(lowest->y, lowY) << order.name;
        EXPECT_EQ(highest->y, highY) << order.name;
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_LE(line[i].x, left) << order.name;
            EXPECT_GE(line[i].x, right) << order.name;
            if (i > 0) {
                ASSERT_LE(line[i].x, line[i - 1].x) << order.name;
            }
        }
    }
}

// Runs summed on the side (SeriesSketch::Part) and taken with AddPart give
// the sketch that adding each point gives, whether the part's layout is
// current, out of date, or its points leave the bins' range; ties of y
// within and across runs keep the earliest point, as Add does.
TEST(SeriesSketch, APartAddsAsItsPointsOneByOneDo)
{
    for (const OrderCase& order : kOrders) {
        SCOPED_TRACE(order.name);
        std::mt19937_64 random(7);
        SeriesSketch one;
        SeriesSketch parts;
        SeriesSketch::Layout stale;
        std::uint64_t i = 0;
        for (int run = 0; run < 60; ++run) {
            std::vector<SpectrumPoint> points;
            const std::size_t size = 1 + random() % 1500;
            for (std::size_t k = 0; k < size; ++k, ++i)
                points.push_back({order.x(i, random), static_cast<double>(random() % 9)});
            for (const SpectrumPoint& point : points)
                one.Add(point);
            SeriesSketch::Part part;
            // Every third run is summed in a layout that may since have changed.
            part.Build(run % 3 == 2 ? stale : parts.CurrentLayout(), points);
            stale = parts.CurrentLayout();
            parts.AddPart(part, points);
        }
        ASSERT_FALSE(one.IsExact());
        ASSERT_EQ(parts.Count(), one.Count());
        EXPECT_EQ(parts.MinX(), one.MinX());
        EXPECT_EQ(parts.MaxY(), one.MaxY());
        for (int columns : {7, 640, 5000}) {
            const std::vector<SpectrumPoint> a = one.Trace(one.MaxX(), one.MinX(), columns);
            const std::vector<SpectrumPoint> b = parts.Trace(parts.MaxX(), parts.MinX(), columns);
            ASSERT_EQ(a.size(), b.size()) << columns;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].x, b[k].x);
                EXPECT_EQ(a[k].y, b[k].y) << k;
            }
        }
    }
}

}  // namespace
