// What --error measures, on spectra whose loss is known in closed form.

#include "plot/loss_table.h"
#include "plot/thinning_error.h"
#include "plot/spectrum_reading.h"

#include "cmemfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Feeds the points y(i) at x = 4000 - i for i < count; `unreadable` names
// data lines that do not read as points.
ThinningLoss Measure(int every, int count, const std::function<double(int)>& y, const std::vector<int>& unreadable = {})
{
    ThinningError error(every);
    for (int i = 0; i < count; ++i) {
        const SpectrumPoint point {4000.0 - i, y(i)};
        const bool read = std::find(unreadable.begin(), unreadable.end(), i) == unreadable.end();
        error.Add(read ? &point : nullptr);
    }
    return error.Result();
}

TEST(PlotThinningError, AStraightLineLosesNothing)
{
    for (int every : {1, 2, 4, 8, 16, 32, 64, 7}) {
        const ThinningLoss loss = Measure(every, 641, [](int i) { return 0.25 + 0.003 * i; });
        EXPECT_EQ(loss.kept, static_cast<std::uint64_t>(640 / every + 1)) << every;
        EXPECT_LT(loss.largest, 1e-12) << every;
        EXPECT_LT(loss.rms, 1e-12) << every;
    }
}

struct PeakCase {
    int every;
    int tip;     // the peak's data line
    int height;  // and its height: its feet are at tip -/+ height
};

// A triangle of slope 1 on a flat base, its feet on kept lines, loses
// exactly its tip: between the kept lines a and b around it the difference
// rises from 0 to the tip's height above the chord and falls back to 0;
// elsewhere the kept points' line is the spectrum. A kept tip loses nothing.
const PeakCase kPeakCases[] = {
    {16, 104, 40}, {8, 100, 36}, {2, 101, 41}, {32, 112, 48}, {4, 96, 40}, {3, 99, 39}, {1, 100, 20},
};

TEST(PlotThinningError, ATrianglePeakLosesExactlyItsTip)
{
    const int count = 257;
    const double base = 0.1;
    for (const PeakCase& c : kPeakCases) {
        const auto y = [&](int i) { return base + std::max(0, c.height - std::abs(i - c.tip)); };
        const ThinningLoss loss = Measure(c.every, count, y);
        const int a = c.tip / c.every * c.every;
        const int b = a + c.every;
        const double chordAtTip = y(a) + (y(b) - y(a)) * (c.tip - a) / c.every;
        const double tipLoss = y(c.tip) - chordAtTip;
        // The differences rise to the tip and fall to b; their squares
        // summed over the lines between.
        double sumOfSquares = 0;
        for (int i = a + 1; i < b; ++i) {
            const double chord = y(a) + (y(b) - y(a)) * (i - a) / c.every;
            sumOfSquares += (y(i) - chord) * (y(i) - chord);
        }
        const double compared = (count - 1) / c.every * c.every + 1;  // lines up to the last kept one
        EXPECT_NEAR(loss.largest, tipLoss, 1e-12) << c.every << " " << c.tip;
        EXPECT_EQ(tipLoss > 0, c.tip % c.every != 0);
        if (tipLoss > 0) {
            EXPECT_EQ(loss.largestAtX, 4000.0 - c.tip);
        }
        EXPECT_NEAR(loss.rms, std::sqrt(sumOfSquares / compared), 1e-12) << c.every << " " << c.tip;
        EXPECT_EQ(loss.compared, static_cast<std::uint64_t>(compared));
    }
}

TEST(PlotThinningError, AKeptLineThatDoesNotReadEndsTheComparedStretch)
{
    // A spike at line 5 lies between kept lines 4 and 8; line 8 does not
    // read, so lines 5 to 11 are outside the thinned line.
    const ThinningLoss loss = Measure(4, 13, [](int i) { return i == 5 ? 9.0 : 1.0; }, {8});
    EXPECT_EQ(loss.kept, 3u);
    EXPECT_EQ(loss.compared, 6u);  // 0..4 and 12
    EXPECT_EQ(loss.largest, 0);
    // Read, the spike shows.
    EXPECT_EQ(Measure(4, 13, [](int i) { return i == 5 ? 9.0 : 1.0; }).largest, 8);
}

// Differences past 1e140 are summed scaled down; the sum of the ones
// before still counts: a thousand of 1e140 and then one of 4e140 (N = 2,
// every kept point at 0, so each point between differs by its own y).
TEST(PlotThinningError, TheSumBeforeAHugeDifferenceStillCounts)
{
    const ThinningLoss loss = Measure(2, 2003, [](int i) { return i % 2 == 0 ? 0 : i == 2001 ? 4e140 : 1e140; });
    EXPECT_EQ(loss.compared, 2003u);
    EXPECT_EQ(loss.largest, 4e140);
    EXPECT_NEAR(loss.rms / 1e140, std::sqrt((1000 + 16) / 2003.0), 1e-12);
}

TEST(PlotLossTable, ShowsEachIntervalAsARow)
{
    SpectrumReading reading;
    for (int i = 0; i < 33; ++i)
        reading.all.Add({4000.0 - i, i == 3 ? 2.0 : 1.0});
    ThinningError two(2);
    ThinningError four(4);
    for (int i = 0; i < 33; ++i) {
        const SpectrumPoint point {4000.0 - i, i == 3 ? 2.0 : 1.0};
        two.Add(&point);
        four.Add(&point);
    }
    reading.losses = {two.Result(), four.Result()};
    const std::string table = LossTable(reading, "peak.asc", "Absorbance");
    EXPECT_NE(table.find("peak.asc: 33 points, ordinate 1 to 2 (Absorbance)"), std::string::npos) << table;
    // N, kept, largest, share, wavenumber, RMS, share.
    EXPECT_NE(table.find("     2         17            1  100.000%        3997.00"), std::string::npos) << table;
    EXPECT_NE(table.find("     4          9            1  100.000%        3997.00"), std::string::npos) << table;
}

// The loss over a part of a spectrum (what a plot window shows), worked
// out from the kept lines of the whole file by hand: only points whose x
// is in the window count, kept or compared, and lines before the window
// still place the kept lines where the whole file has them.
TEST(PlotThinningError, AWindowCountsItsPartWithTheFileKeptLines)
{
    const int count = 1000;
    const auto y = [](int i) { return std::sin(i * 0.3) + 0.001 * i * i; };
    const auto x = [](int i) { return 4000.0 - i; };
    const std::vector<int> unreadable = {437, 512, 640};
    const auto reads = [&](int i) { return std::find(unreadable.begin(), unreadable.end(), i) == unreadable.end(); };
    const double lowX = 3200;  // lines 500 .. 800
    const double highX = 3500;
    for (int every : {1, 3, 16, 64}) {
        for (int start : {0, 436, 500 - every}) {
            SCOPED_TRACE(std::to_string(every) + " from " + std::to_string(start));
            // By hand: each point between two kept neighbours that read.
            std::uint64_t kept = 0;
            std::uint64_t compared = 0;
            double largest = 0;
            double squares = 0;
            for (int i = 0; i < count; ++i) {
                if (!reads(i) || x(i) < lowX || x(i) > highX)
                    continue;
                const int a = i / every * every;
                const int b = a + every;
                if (a == i) {
                    ++kept;
                    ++compared;
                    continue;
                }
                if (a < start || b >= count || !reads(a) || !reads(b))
                    continue;
                const double line = y(a) + (y(b) - y(a)) * (x(i) - x(a)) / (x(b) - x(a));
                largest = std::max(largest, std::abs(y(i) - line));
                squares += (y(i) - line) * (y(i) - line);
                ++compared;
            }
            ThinningError error(every, {static_cast<std::uint64_t>(start), lowX, highX});
            for (int i = start; i < count; ++i) {
                const SpectrumPoint point {x(i), y(i)};
                error.Add(reads(i) ? &point : nullptr);
            }
            const ThinningLoss loss = error.Result();
            EXPECT_EQ(loss.kept, kept);
            EXPECT_EQ(loss.compared, compared);
            EXPECT_NEAR(loss.largest, largest, 1e-12);
            EXPECT_NEAR(loss.rms, compared ? std::sqrt(squares / static_cast<double>(compared)) : 0, 1e-12);
        }
    }
}

// Lines handed in one by one give the figures of the file read through an
// archive: the same code, the same table.
TEST(PlotLossTable, LinesHandedInReadAsTheFile)
{
    std::string file = "##TITLE=t\n#DATA\n";
    std::vector<std::string> lines;
    for (int i = 0; i < 300000; ++i)
        lines.push_back(std::to_string(4000.0 - i * 0.01) + " " + std::to_string(std::sin(i * 0.001) + (i % 7) * 1e-3));
    lines[1234] = "oops";
    for (const std::string& line : lines)
        file += line + "\n";
    SpectrumRequest request;
    request.keepEvery = 16;
    request.lossIntervals = {1, 2, 16, 64, 100};
    CMemFile memory(file);
    CArchive ar(&memory, CArchive::load);
    const SpectrumReading read = ReadSpectrumLines(ar, request);
    SpectrumLineReader reader(request);
    for (const std::string& line : lines)
        reader.Add(line);
    const SpectrumReading handed = reader.End();
    EXPECT_EQ(handed.dataLines, read.dataLines);
    EXPECT_EQ(handed.unreadable, 1u);
    EXPECT_EQ(LossTable(handed, "s", "A"), LossTable(read, "s", "A"));
}

}  // namespace
