// The summary a plot window draws from, against brute force: per pixel
// column the smallest and largest y of the points whose x falls in it (or
// lies within an eighth of it, where bins that narrow are added whole), at
// every zoom, for the whole series and for every N-th line; the nearest
// point; the first and last line within a range.

#include "plot/point_summary.h"

#include "text_lines.h"

#include "framework/base/lines/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Printed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A spectrum with bands and noise, x falling, a share of lines that are no
// point (text, blank); `shuffled` mixes the order of x.
std::vector<std::string> RandomSeries(std::mt19937_64& random, int count, bool shuffled)
{
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    std::uniform_int_distribution<int> kind(0, 99);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const int k = kind(random);
        if (k == 0) {
            lines.push_back("not a point");
            continue;
        }
        if (k == 1) {
            lines.push_back("  ");
            continue;
        }
        const double x = 4000.0 - i * 0.5;
        const double y = std::exp(-std::pow((x - 1650) / 20, 2)) + 0.5 * std::sin(x / 37) + noise(random);
        lines.push_back(Printed(x) + " " + Printed(y));
    }
    if (shuffled)
        std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

struct Point {
    std::uint64_t line;
    double x;
    double y;
};

std::vector<Point> Points(const TextLines& lines, std::uint64_t stride)
{
    std::vector<Point> points;
    for (std::uint64_t line = 0; line < lines.Count(); line += stride) {
        SpectrumPoint point;
        if (ReadPoint(lines.Line(line), point))
            points.push_back({line, point.x, point.y});
    }
    return points;
}

// Brute force: each point's column by the rule the trace states.
std::map<int, ColumnSpan> BruteTrace(const std::vector<Point>& points, double left, double right, int columns)
{
    std::map<int, ColumnSpan> spans;
    const double low = std::min(left, right);
    const double high = std::max(left, right);
    for (const Point& p : points) {
        if (p.x < low || p.x > high)
            continue;
        const int column =
            std::clamp(static_cast<int>(std::floor((p.x - left) / (right - left) * columns)), 0, columns - 1);
        auto [it, added] = spans.try_emplace(column, ColumnSpan {column, p.x, p.y, p.y, 0});
        ColumnSpan& span = it->second;
        span.minY = std::min(span.minY, p.y);
        span.maxY = std::max(span.maxY, p.y);
        ++span.count;
    }
    return spans;
}

// The points within `near` of a column's x range (`near` < 0: that far
// inside it).
struct Around {
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    std::uint64_t count = 0;
};

Around PointsAround(const std::vector<Point>& points, double left, double right, int columns, int column, double near)
{
    const double width = (right - left) / columns;
    const double a = left + column * width;
    const double b = a + width;
    const double low = std::min(a, b) - near;
    const double high = std::max(a, b) + near;
    Around around;
    for (const Point& p : points)
        if (p.x >= low && p.x <= high) {
            around.minY = std::min(around.minY, p.y);
            around.maxY = std::max(around.maxY, p.y);
            ++around.count;
        }
    return around;
}

// A trace whose points may each be counted in a column up to `near` from
// it: each column holds at least the points deeper inside it than that,
// and nothing beyond that from it.
void ExpectWithin(const std::vector<ColumnSpan>& trace, const std::vector<Point>& points, double left, double right,
                  int columns, double near)
{
    std::map<int, const ColumnSpan*> traced;
    std::uint64_t counted = 0;
    for (const ColumnSpan& span : trace) {
        traced[span.column] = &span;
        counted += span.count;
    }
    for (int column = 0; column < columns; ++column) {
        const Around inner = PointsAround(points, left, right, columns, column, -near);
        const Around outer = PointsAround(points, left, right, columns, column, near);
        const auto found = traced.find(column);
        if (found == traced.end()) {
            EXPECT_EQ(inner.count, 0u) << column;
            continue;
        }
        const ColumnSpan& span = *found->second;
        EXPECT_LE(span.minY, inner.minY) << column;
        EXPECT_GE(span.maxY, inner.maxY) << column;
        EXPECT_GE(span.count, inner.count) << column;
        EXPECT_GE(span.minY, outer.minY) << column;
        EXPECT_LE(span.maxY, outer.maxY) << column;
        EXPECT_LE(span.count, outer.count) << column;
    }
    // No point counted twice, none dropped but near the range's ends.
    const double low = std::min(left, right);
    const double high = std::max(left, right);
    const auto within = [&](double from, double to) {
        return static_cast<std::uint64_t>(
            std::count_if(points.begin(), points.end(), [&](const Point& p) { return p.x >= from && p.x <= to; }));
    };
    EXPECT_GE(counted, within(low + near, high - near));
    EXPECT_LE(counted, within(low - near, high + near));
}

// Two traces of the same columns, span for span.
void ExpectSameSpans(const std::vector<ColumnSpan>& got, const std::vector<ColumnSpan>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].column, expected[i].column);
        EXPECT_EQ(got[i].minY, expected[i].minY);
        EXPECT_EQ(got[i].maxY, expected[i].maxY);
        EXPECT_EQ(got[i].count, expected[i].count);
    }
}

struct Zoom {
    double left;
    double right;
    int columns;
};

// The series' points lie on a grid of 0.5 in x; where an eighth of a
// column is less than that, no bin narrower than that crosses an edge, and
// the trace is the brute force's exactly.
constexpr double kGrid = 0.5;
const Zoom kZooms[] = {
    {4000.5, -0.5, 1200},                     // all of it
    {4000.5, -0.5, 100},                      // tens of points a column: bins across edges read
    {4000.5, -0.5, 12},                       // hundreds of points a column: bins across edges added whole
    {4000.5, -0.5, 2},                        // thousands
    {3500, 1000, 7},      {3000, 2000, 640},  // a part
    {1700, 1600, 1000},                       // a band, few points per column
    {1651, 1649, 300},                        // a few points
    {1650.25, 1650, 50},                      // one point or none
    {2000, 3000, 333},                        // a rising axis
    {5000, 3500, 200},                        // past the data's end
};

}  // namespace

TEST(PointSummary, TraceIsTheBruteForceMinMaxPerColumnAtEveryZoomAndN)
{
    std::mt19937_64 random(20261219);
    spectrel::WorkerPool pool(5);
    for (bool shuffled : {false, true}) {
        const TextLines lines(RandomSeries(random, 8000, shuffled));
        for (std::uint64_t stride : {1, 2, 3, 16, 64, 100, 9000}) {
            const PointSummary summary(lines, stride, 4);
            const std::vector<Point> points = Points(lines, stride);
            ASSERT_EQ(summary.Points(), points.size());
            for (const Zoom& zoom : kZooms) {
                SCOPED_TRACE(std::to_string(stride) + " " + std::to_string(zoom.left) + " " +
                             std::to_string(zoom.right) + (shuffled ? " shuffled" : ""));
                // One thread, or several sharing the bins read: the same trace.
                const std::vector<ColumnSpan> trace = summary.Trace(zoom.left, zoom.right, zoom.columns);
                const std::vector<ColumnSpan> shared = summary.Trace(zoom.left, zoom.right, zoom.columns, &pool);
                ExpectSameSpans(shared, trace);
                const double eighth = std::abs(zoom.right - zoom.left) / zoom.columns / 8;
                ExpectWithin(trace, points, zoom.left, zoom.right, zoom.columns, eighth);
                if (eighth >= kGrid)
                    continue;
                const std::map<int, ColumnSpan> expected = BruteTrace(points, zoom.left, zoom.right, zoom.columns);
                ASSERT_EQ(trace.size(), expected.size());
                for (const ColumnSpan& span : trace) {
                    const ColumnSpan& want = expected.at(span.column);
                    EXPECT_EQ(span.minY, want.minY) << span.column;
                    EXPECT_EQ(span.maxY, want.maxY) << span.column;
                    EXPECT_EQ(span.count, want.count) << span.column;
                    if (want.count == 1) {
                        EXPECT_EQ(span.x, want.x);
                    }
                }
            }
        }
    }
}

// All lines and the kept ones summed up in one pass, on threads whose
// shares of the lines end where no bin of either series ends (strides that
// do not divide a share): the same as each summed up alone; and traced
// together, the same as each traced alone.
TEST(PointSummary, SummedUpTogetherIsTheSameAsEachAlone)
{
    std::mt19937_64 random(20261219);
    const TextLines lines(RandomSeries(random, 300000, false));
    const PointSummary alone(lines, 1, 3);
    spectrel::WorkerPool pool(6);
    for (std::uint64_t stride : {1, 3, 16, 1000, 70000, 400000}) {
        SCOPED_TRACE(stride);
        const PointSummary keptAlone(lines, stride, 3);
        PointSummary all;
        PointSummary kept;
        PointSummary::SumUpTogether(lines, stride, 5, all, kept);
        // Both traced in one round of a pool: what each traces alone.
        for (const Zoom& zoom : {Zoom {4000.5, -0.5, 1000}, Zoom {4000.5, -0.5, 9}}) {
            const std::vector<std::vector<ColumnSpan>> both =
                PointSummary::TraceTogether({&all, &kept}, zoom.left, zoom.right, zoom.columns, &pool);
            ASSERT_EQ(both.size(), 2u);
            for (std::size_t k = 0; k < 2; ++k) {
                const std::vector<ColumnSpan> traced = (k == 0 ? all : kept).Trace(zoom.left, zoom.right, zoom.columns);
                ExpectSameSpans(both[k], traced);
            }
        }
        // Each bin holds the lines it is read back from: a kept line is
        // found again by its x, wherever the threads' shares begin (every
        // seventh, a few of each bin).
        const std::vector<Point> keptPoints = Points(lines, stride);
        for (std::size_t i = 0; i < keptPoints.size(); i += 7) {
            const Point& point = keptPoints[i];
            const PointSummary::LineSpan span = kept.LinesWithin(point.x - 0.01, point.x + 0.01);
            ASSERT_TRUE(span.found) << point.line;
            EXPECT_EQ(span.first, point.line);
            EXPECT_EQ(span.last, point.line);
        }
        for (const auto& [together, single] : {std::pair {&all, &alone}, std::pair {&kept, &keptAlone}}) {
            ASSERT_EQ(together->Stride(), single->Stride());
            ASSERT_EQ(together->Points(), single->Points());
            ASSERT_EQ(together->Unreadable(), single->Unreadable());
            ASSERT_EQ(together->MemoryBytes(), single->MemoryBytes());
            for (const Zoom& zoom : {Zoom {4000.5, -0.5, 1000}, Zoom {3000, 2999, 640}}) {
                const std::vector<ColumnSpan> a = together->Trace(zoom.left, zoom.right, zoom.columns);
                const std::vector<ColumnSpan> b = single->Trace(zoom.left, zoom.right, zoom.columns);
                ExpectSameSpans(a, b);
            }
        }
    }
}

// The caller's own work during a trace runs once, whether the trace is
// shared out, done on the caller's thread (a narrow range, no pool) or
// empty, and leaves the trace as it is without it.
TEST(PointSummary, TracesWithTheCallersOwnWorkMeanwhile)
{
    std::mt19937_64 random(20261220);
    const TextLines lines(RandomSeries(random, 300000, false));
    const PointSummary all(lines, 1, 3);
    const PointSummary kept(lines, 16, 3);
    spectrel::WorkerPool pool(4);
    for (spectrel::WorkerPool* on : {&pool, static_cast<spectrel::WorkerPool*>(nullptr)})
        for (const Zoom& zoom : {Zoom {4000.5, -146000, 900}, Zoom {3000, 2999, 640}, Zoom {4000.5, -0.5, 0}}) {
            SCOPED_TRACE(std::to_string(zoom.right) + (on ? " on the pool" : " alone"));
            int runs = 0;
            const std::vector<std::vector<ColumnSpan>> with = PointSummary::TraceTogether(
                {&all, &kept}, zoom.left, zoom.right, zoom.columns, on, [&runs] { ++runs; });
            const std::vector<std::vector<ColumnSpan>> without =
                PointSummary::TraceTogether({&all, &kept}, zoom.left, zoom.right, zoom.columns, on);
            EXPECT_EQ(runs, 1);
            ASSERT_EQ(with.size(), without.size());
            for (std::size_t s = 0; s < with.size(); ++s)
                ExpectSameSpans(with[s], without[s]);
        }
}

// Lines that note the threads that read them. The first reader waits for
// a second one (for at most a generous bound, should there never be one),
// so that however the threads are scheduled, a build that shares its work
// has two readers.
class ThreadNotingLines : public TextLines {
public:
    using TextLines::TextLines;
    std::string_view Line(std::uint64_t index) const override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_readers.insert(std::this_thread::get_id());
        if (m_readers.size() == 1)
            m_second.wait_for(lock, std::chrono::seconds(30), [this] { return m_readers.size() > 1; });
        else
            m_second.notify_all();
        return TextLines::Line(index);
    }
    std::size_t Readers() const { return m_readers.size(); }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_second;
    mutable std::set<std::thread::id> m_readers;
};

// However far apart the kept lines are, all lines are shared out among the
// threads: the kept series' bins do not make the shares larger.
TEST(PointSummary, AnyNSumsUpOnSeveralThreads)
{
    std::mt19937_64 random(20261219);
    for (const std::uint64_t stride : {7u, 1000000u, 4000000001u}) {
        const ThreadNotingLines lines(RandomSeries(random, 400000, false));
        PointSummary all;
        PointSummary kept;
        PointSummary::SumUpTogether(lines, stride, 4, all, kept);
        EXPECT_GT(lines.Readers(), 1u) << stride;
        EXPECT_EQ(kept.Points(), Points(lines, stride).size());
    }
}

// A series long enough that the level above the base one is made in more
// than one chunk, on several threads: every point in it once, and a trace
// from it within the brute force's bounds.
TEST(PointSummary, LevelsMadeInChunksHoldEveryPointOnce)
{
    std::mt19937_64 random(20261219);
    const TextLines lines(RandomSeries(random, 700000, false));
    const std::vector<Point> points = Points(lines, 1);
    const PointSummary summary(lines, 1, 4);
    EXPECT_EQ(summary.Points(), points.size());
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
    EXPECT_EQ(summary.MinY(), low->y);
    EXPECT_EQ(summary.MaxY(), high->y);
    for (const int columns : {7, 60}) {
        SCOPED_TRACE(columns);
        const double left = 4000.5;
        const double right = 4000.5 - 700000 * kGrid;
        const double eighth = std::abs(right - left) / columns / 8;
        ExpectWithin(summary.Trace(left, right, columns), points, left, right, columns, eighth);
    }
}

TEST(PointSummary, CountsLinesThatAreNotTwoNumbersButNotBlankOnes)
{
    const TextLines lines({"1 2", "", "3 4", "x", "  \t", "5 6 7", "8,9"});
    const PointSummary summary(lines, 1, 3);
    EXPECT_EQ(summary.Points(), 3u);
    EXPECT_EQ(summary.Unreadable(), 2u);
    EXPECT_EQ(summary.MinX(), 1);
    EXPECT_EQ(summary.MaxY(), 9);
}

TEST(PointSummary, NearestIsTheBruteForceNearestByPixels)
{
    std::mt19937_64 random(7);
    const TextLines lines(RandomSeries(random, 20000, false));
    const PointSummary summary(lines, 1, 4);
    const std::vector<Point> points = Points(lines, 1);
    std::uniform_real_distribution<double> atX(0, 4000);
    std::uniform_real_distribution<double> atY(-1, 2);
    for (double xPerPixel : {0.05, 5.0}) {
        for (int i = 0; i < 200; ++i) {
            const double x = atX(random);
            const double y = atY(random);
            const double yPerPixel = 0.004;
            double best = 30 * 30;
            const Point* want = nullptr;
            for (const Point& p : points) {
                const double dx = (p.x - x) / xPerPixel;
                const double dy = (p.y - y) / yPerPixel;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    want = &p;
                }
            }
            const NearestPoint found = summary.Nearest(x, y, xPerPixel, yPerPixel, 30);
            ASSERT_EQ(found.found, want != nullptr) << x << " " << y;
            if (want) {
                EXPECT_EQ(found.line, want->line);
            }
        }
    }
}

TEST(PointSummary, LinesWithinARangeAreTheFirstAndLastPointsInIt)
{
    std::mt19937_64 random(11);
    for (bool shuffled : {false, true}) {
        const TextLines lines(RandomSeries(random, 5000, shuffled));
        const PointSummary summary(lines, 1, 2);
        const std::vector<Point> points = Points(lines, 1);
        for (const auto& [low, high] : {std::pair {1000.0, 1200.0}, {3999.0, 5000.0}, {-10.0, 0.0}, {1650.1, 1650.2}}) {
            std::uint64_t first = std::numeric_limits<std::uint64_t>::max();
            std::uint64_t last = 0;
            for (const Point& p : points)
                if (p.x >= low && p.x <= high) {
                    first = std::min(first, p.line);
                    last = std::max(last, p.line);
                }
            const PointSummary::LineSpan span = summary.LinesWithin(low, high);
            ASSERT_EQ(span.found, first <= last) << low;
            if (span.found) {
                EXPECT_EQ(span.first, first) << low;
                EXPECT_EQ(span.last, last) << low;
            }
        }
    }
}

TEST(PointSummary, AnEmptySeriesTracesNothing)
{
    const TextLines lines({});
    const PointSummary summary(lines, 1, 4);
    EXPECT_EQ(summary.Points(), 0u);
    EXPECT_TRUE(summary.Trace(1, 0, 100).empty());
    EXPECT_FALSE(summary.Nearest(0, 0, 1, 1, 10).found);
    EXPECT_FALSE(summary.LinesWithin(0, 1).found);
}

TEST(PointSummary, MemoryIsAFewBytesPerLine)
{
    std::vector<std::string> many(200000, "1000.5 0.25");
    const TextLines lines(std::move(many));
    const PointSummary summary(lines, 1, 4);
    // 40 bytes per bin of 64 lines and an eighth more: under a byte a line.
    EXPECT_LT(summary.MemoryBytes(), lines.Count());
}
