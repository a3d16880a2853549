// Axis ticks that fit their axis: round steps, fewer of them on a short
// axis, neighbouring labels never closer than the gap asked for.

#include "plot/axis_ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 8 pixels a character.
double Width(const std::string& label)
{
    return 8.0 * static_cast<double>(label.size());
}

std::vector<std::string> Labels(const std::vector<AxisTick>& ticks)
{
    std::vector<std::string> labels;
    for (const AxisTick& tick : ticks)
        labels.push_back(tick.label);
    return labels;
}

struct FitCase {
    double low;
    double high;
    int most;
    double pixels;
    std::vector<std::string> expected;
};

const FitCase kFitCases[] = {
    // A wide axis takes about as many as asked for.
    {400, 4000, 10, 900, {"500", "1000", "1500", "2000", "2500", "3000", "3500", "4000"}},
    // Narrower: steps of 1000, then 2000.
    {400, 4000, 10, 200, {"1000", "2000", "3000", "4000"}},
    {400, 4000, 10, 100, {"2000", "4000"}},
    // Decimals widen the labels, so fewer fit.
    {0, 1, 10, 900, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
    {0, 1, 10, 150, {"0.0", "0.5", "1.0"}},
    // Even one step's ticks crowd: the second is left out.
    {0, 10, 10, 15, {"0"}},
    {0, 1, 1, 900, {"0", "1"}},
};

TEST(AxisTicks, FitsTheLabelsToTheAxisLength)
{
    for (const FitCase& c : kFitCases) {
        const std::vector<AxisTick> ticks = FittingTicks(c.low, c.high, c.most, c.pixels, 10, Width);
        EXPECT_EQ(Labels(ticks), c.expected) << c.low << ".." << c.high << " over " << c.pixels;
        const double perValue = c.pixels / (c.high - c.low);
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_GE((ticks[i].value - ticks[i - 1].value) * perValue,
                      (Width(ticks[i].label) + Width(ticks[i - 1].label)) / 2 + 10);
    }
}

}  // namespace
