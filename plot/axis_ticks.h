#pragma once
// Axis ticks at round numbers: a step of 1, 2 or 5 times a power of ten,
// chosen so that about `wanted` ticks fall in the range, each labelled with
// as many decimals as the step needs.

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
