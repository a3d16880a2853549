#include "axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::array<double, 3> kMantissas {1, 2, 5};

}  // namespace

double RoundStep(double low, double high, int wanted)
{
    const double rough = (high - low) / std::max(wanted, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double mantissa : kMantissas)
        if (mantissa * power >= rough)
            return mantissa * power;
    return 10 * power;
}

std::vector<AxisTick> RoundTicks(double low, double high, int wanted)
{
    std::vector<AxisTick> ticks;
    if (!(high > low) || !std::isfinite(high - low))
        return ticks;
    const double step = RoundStep(low, high, wanted);
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; ++k) {
        const double value = k * step;
        char label[64];
        std::snprintf(label, sizeof label, "%.*f", decimals, value == 0 ? 0.0 : value);
        ticks.push_back({value, label});
    }
    return ticks;
}
