#pragma once
// Axis ticks at round numbers: a step of 1, 2 or 5 times a power of ten,
// chosen so that about `wanted` ticks fall in the range, each labelled with
// as many decimals as the step needs.

#include <functional>
#include <string>
#include <vector>

struct AxisTick {
    double value = 0;
    std::string label;
};

// The ticks in [low, high] (low < high), in rising order.
std::vector<AxisTick> RoundTicks(double low, double high, int wanted);

// The round step for `low`..`high` and `wanted` ticks.
double RoundStep(double low, double high, int wanted);

// The round ticks of [low, high] on an axis `pixels` long, no more than
// `most` is asked for and as many as leave `gap` pixels between
// neighbouring labels, `extent(label)` being a label's length along the
// axis in pixels: fewer ticks on a smaller figure. When even the fewest
// round ticks crowd, ticks are left out from the second on until the rest
// stand apart.
std::vector<AxisTick> FittingTicks(double low, double high, int most, double pixels, double gap,
                                   const std::function<double(const std::string& label)>& extent);
