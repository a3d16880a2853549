// The losses measured in chunks of lines, on several threads, against one
// pass over the same lines: every figure the same, whatever the chunks.

#include "plot/loss_chunks.h"
#include "plot/thinning_error.h"

#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The last line kept for N = 1, 2, 3 and 100: the last anchor is the last line.
constexpr int kLines = 3001;

double X(int i)
{
    return 4000 - 0.5 * i;
}

std::string Point(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g\t%.17g", x, y);
    return text;
}

// A wavy spectrum with lines that are no points on and beside the kept
// lines of several intervals, and a blank one.
std::vector<std::string> WavyLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(Point(X(i), std::sin(i * 0.37) + 1e-4 * i * (i % 5)));
    for (int i : {15, 16, 17, 63, 64, 65, 99, 100, 101, 767, 768, 1009, 1998, 2000, 2002})
        lines[i] = "not a point";
    lines[1500] = "   ";
    return lines;
}

// The same with an ordinate that jumps from 1e300 to -1e300 within 1e-300
// in x (lines 1000 to 1002), so that the point between the two (at the
// first's x, N = 2) differs by no number, the first in chunks of 7, before
// the largest difference of all (line 1003); huge ordinates up to line
// 1400, so that the differences there pass the point where sums are kept
// scaled (1e140); differences
// just past it (2100 to 2300) and just short of it (2960 to 2990), so that
// a scaled and an unscaled chunk weigh alike.
std::vector<std::string> HugeLines()
{
    std::vector<std::string> lines = WavyLines();
    lines[1000] = Point(0, 1e300);
    lines[1001] = Point(0, 5);
    lines[1002] = Point(1e-300, -1e300);
    for (int i = 1003; i < 1400; i += 3)
        lines[i] = Point(X(i), i % 2 ? 1e300 : -1e300);
    lines[1003] = Point(X(1003), 2e300);
    for (int i = 2100; i < 2300; i += 3)
        lines[i] = Point(X(i), i % 2 ? 1.5e140 : -1.5e140);
    for (int i = 2960; i < 2990; i += 3)
        lines[i] = Point(X(i), i % 2 ? 0.4e140 : -0.4e140);
    return lines;
}

struct Window {
    const char* name;
    std::uint64_t first;
    std::uint64_t end;
    double lowX;
    double highX;
};

const Window kWindows[] = {
    {"whole", 0, kLines, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    // Lines cut at neither end's kept line, x cut inside them.
    {"cut", 123, 2345, X(1900), X(500)},
    // Fewer points counted than the longest interval.
    {"narrow", 0, kLines, X(1010), X(1000)},
    // The stretches near the scaling point alone, their chunks of 1000
    // lines one scaled, one not.
    {"tail", 1950, kLines, X(kLines - 1), X(2000)},
};

const int kIntervals[] = {1, 2, 3, 16, 64, 100};
const std::uint64_t kChunkLines[] = {1, 2, 7, 64, 1000};

// One pass: a ThinningError per interval, handed the span's lines in order.
std::vector<ThinningLoss> OnePass(const SeriesLines& lines, const LossSpan& span, double& minY, double& maxY)
{
    std::vector<ThinningError> errors;
    for (int every : span.intervals)
        errors.emplace_back(every, LossWindow {span.first, span.lowX, span.highX});
    minY = std::numeric_limits<double>::infinity();
    maxY = -minY;
    for (std::uint64_t line = span.first; line < span.end; ++line) {
        SpectrumPoint point;
        const bool read = ReadPoint(lines.Line(line), point);
        if (read) {
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        for (ThinningError& error : errors)
            error.Add(read ? &point : nullptr);
    }
    std::vector<ThinningLoss> losses;
    for (const ThinningError& error : errors)
        losses.push_back(error.Result());
    return losses;
}

// Equal, or both no number.
bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

TEST(PlotLossChunks, GiveTheFiguresOfOnePass)
{
    const struct {
        const char* name;
        TextLines lines;
    } files[] = {{"wavy", TextLines(WavyLines())}, {"huge", TextLines(HugeLines())}};
    const std::atomic<bool> cancel {false};
    for (const auto& file : files) {
        for (const Window& window : kWindows) {
            const LossSpan span {window.first, window.end, window.lowX, window.highX,
                                 std::vector<int>(std::begin(kIntervals), std::end(kIntervals))};
            double minY = 0;
            double maxY = 0;
            const std::vector<ThinningLoss> want = OnePass(file.lines, span, minY, maxY);
            for (std::uint64_t chunkLines : kChunkLines) {
                SCOPED_TRACE(std::string(file.name) + ", " + window.name + ", chunks of " + std::to_string(chunkLines));
                LossPart whole;
                ASSERT_TRUE(MeasureLosses(file.lines, span, chunkLines, 3, cancel, whole));
                EXPECT_EQ(whole.minY, minY);
                EXPECT_EQ(whole.maxY, maxY);
                const std::vector<ThinningLoss> got = whole.Losses(span);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < want.size(); ++i) {
                    SCOPED_TRACE("N = " + std::to_string(want[i].every));
                    EXPECT_EQ(got[i].every, want[i].every);
                    EXPECT_EQ(got[i].kept, want[i].kept);
                    EXPECT_EQ(got[i].compared, want[i].compared);
                    EXPECT_PRED2(Same, got[i].largest, want[i].largest);
                    EXPECT_EQ(got[i].largestAtX, want[i].largestAtX);
                    EXPECT_EQ(got[i].largestAtY, want[i].largestAtY);
                    // The squares summed chunk by chunk round otherwise than
                    // in one run: at most (compared - 1) units in the last
                    // place of the sum (loss_sum.h).
                    const double ulps = static_cast<double>(want[i].compared) * std::numeric_limits<double>::epsilon();
                    if (!Same(got[i].rms, want[i].rms)) {
                        EXPECT_NEAR(got[i].rms, want[i].rms, want[i].rms * ulps);
                    }
                }
            }
        }
    }
}

// Lines handed in as runs count as the same lines one by one, bit for bit,
// wherever the runs and the counted lines begin and end.
TEST(PlotLossChunks, ARunOfLinesCountsAsItsLinesOneByOne)
{
    const TextLines lines(HugeLines());
    std::vector<SpectrumPoint> points(kLines);
    std::vector<const SpectrumPoint*> of(kLines);
    for (int i = 0; i < kLines; ++i)
        of[i] = ReadPoint(lines.Line(i), points[i]) ? &points[i] : nullptr;
    const LossWindow window {5, X(2900), X(20), 77, 2801};
    for (int every : kIntervals) {
        for (std::size_t run : {1, 5, 64, 333}) {
            SCOPED_TRACE("N = " + std::to_string(every) + ", runs of " + std::to_string(run));
            ThinningError single(every, window);
            ThinningError runs(every, window);
            for (std::size_t k = window.firstLine; k < of.size(); ++k)
                single.Add(of[k]);
            for (std::size_t k = window.firstLine; k < of.size(); k += run)
                runs.AddRun(of.data() + k, std::min(run, of.size() - k));
            const ThinningLoss want = single.Result();
            const ThinningLoss got = runs.Result();
            EXPECT_EQ(got.kept, want.kept);
            EXPECT_EQ(got.compared, want.compared);
            EXPECT_EQ(got.largest, want.largest);
            EXPECT_EQ(got.largestAtX, want.largestAtX);
            EXPECT_EQ(got.rms, want.rms);
        }
    }
}

}  // namespace
