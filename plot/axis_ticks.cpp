/*
 * Chooses round axis values and labels them. RoundTicks takes its step from RoundStep and puts
 * ticks at multiples of it; FittingTicks asks RoundTicks for fewer and fewer ticks until the
 * labels stand apart.
 */
#include "axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr std::array<double, 3> kMantissas {1, 2, 5};

}  // namespace

double RoundStep(double low, double high, int wanted)
{
    const double rough = (high - low) / std::max(wanted, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // For 0 to 100 and 6 ticks, rough is 16.7 and power 10: 10 is too small, so the step is 20.
    for (double mantissa : kMantissas)
        if (mantissa * power >= rough)
            return mantissa * power;
    return 10 * power;
}

std::vector<AxisTick> RoundTicks(double low, double high, int wanted)
{
    std::vector<AxisTick> ticks;
    // Written as a negation so that NaN limits are turned away too.
    if (!(high > low) || !std::isfinite(high - low))
        return ticks;
    const double step = RoundStep(low, high, wanted);
    // A step of 0.05 has logarithm -1.3, floored to -2: two decimals. The 1e-9 guards powers of
    // ten against rounding just below a whole number.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // Multiplying k avoids summed rounding errors, and the slack keeps a tick that lies on high.
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; ++k) {
        const double value = k * step;
        char label[64];
        // Negative zero equals 0, so this prevents a label "-0".
        std::snprintf(label, sizeof label, "%.*f", decimals, value == 0 ? 0.0 : value);
        ticks.push_back({value, label});
    }
    return ticks;
}

namespace {

// Whether `b`'s label starts `gap` pixels or more past where `a`'s ends.
bool StandApart(const AxisTick& a, const AxisTick& b, double perValue, double gap,
                const std::function<double(const std::string&)>& extent)
{
    // Labels are centred on their ticks, so half of each lies between them.
    return std::abs(b.value - a.value) * perValue >= (extent(a.label) + extent(b.label)) / 2 + gap;
}

}  // namespace

std::vector<AxisTick> FittingTicks(double low, double high, int most, double pixels, double gap,
                                   const std::function<double(const std::string& label)>& extent)
{
    const double perValue = pixels / (high - low);
    std::vector<AxisTick> ticks;
    for (int wanted = std::max(most, 1); wanted >= 1; --wanted) {
        ticks = RoundTicks(low, high, wanted);
        bool apart = true;
        for (std::size_t i = 1; i < ticks.size() && apart; ++i)
            apart = StandApart(ticks[i - 1], ticks[i], perValue, gap, extent);
        if (apart)
            return ticks;
    }
    std::vector<AxisTick> kept;
    for (AxisTick& tick : ticks)
        if (kept.empty() || StandApart(kept.back(), tick, perValue, gap, extent))
            kept.push_back(std::move(tick));
    return kept;
}
