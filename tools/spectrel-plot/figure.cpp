#include "figure.h"

#include "plot/legend_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Room around the plot area for the title, tick labels and axis labels.
constexpr double kLeftRoom = 78;
constexpr double kRightRoom = 24;
constexpr double kTopRoom = 40;
constexpr double kBottomRoom = 56;
// The share of the ordinate range left free above and below the lines.
constexpr double kYPadding = 0.05;
// Markers are drawn while kept points are at least this many pixels apart
// on average.
constexpr double kMarkerSpacing = 3;
constexpr int kXTicks = 10;
constexpr int kYTicks = 6;

// Per input: the colour of its whole line and of its kept points.
constexpr std::array<std::pair<const char*, const char*>, 6> kColors {{
    {"#1f4e9c", "#d2491b"},
    {"#2a9d3a", "#9b2fae"},
    {"#5a5a5a", "#e0a800"},
    {"#17a2b8", "#c2185b"},
    {"#6d4c41", "#3949ab"},
    {"#7cb342", "#f4511e"},
}};

struct Range {
    double low = 0;
    double high = 0;
};

// Maps data to pixels: x falls to the right, y rises upwards.
struct Mapping {
    Range x;  // data x at the plot's right and left edge: low, high
    Range y;
    const Figure& figure;

    double PixelX(double value) const
    {
        return figure.left + (x.high - value) / (x.high - x.low) * (figure.right - figure.left);
    }
    double PixelY(double value) const
    {
        return figure.bottom - (value - y.low) / (y.high - y.low) * (figure.bottom - figure.top);
    }
};

Range Widened(Range range, double padding)
{
    double span = range.high - range.low;
    if (!(span > 0)) {
        const double half = std::max(std::abs(range.low) * 0.05, 0.5);
        return {range.low - half, range.high + half};
    }
    span *= padding;
    return {range.low - span, range.high + span};
}

Range XRange(const std::vector<FigureInput>& inputs)
{
    Range range {inputs.front().reading->all.MinX(), inputs.front().reading->all.MaxX()};
    for (const FigureInput& input : inputs) {
        range.low = std::min(range.low, input.reading->all.MinX());
        range.high = std::max(range.high, input.reading->all.MaxX());
    }
    return range.high > range.low ? range : Widened(range, 0);
}

Range YRange(const std::vector<FigureInput>& inputs)
{
    Range range {inputs.front().reading->all.MinY(), inputs.front().reading->all.MaxY()};
    for (const FigureInput& input : inputs) {
        range.low = std::min(range.low, input.reading->all.MinY());
        range.high = std::max(range.high, input.reading->all.MaxY());
    }
    return Widened(range, kYPadding);
}

std::vector<FigurePoint> Placed(const SeriesSketch& sketch, const Mapping& map, int columns)
{
    std::vector<FigurePoint> points;
    for (const SpectrumPoint& point : sketch.Trace(map.x.high, map.x.low, columns))
        points.push_back({map.PixelX(point.x), map.PixelY(point.y)});
    return points;
}

std::vector<PlacedTick> XTicks(const Mapping& map)
{
    std::vector<PlacedTick> placed;
    for (const AxisTick& tick : RoundTicks(map.x.low, map.x.high, kXTicks))
        placed.push_back({map.PixelX(tick.value), tick.label});
    return placed;
}

std::vector<PlacedTick> YTicks(const Mapping& map)
{
    std::vector<PlacedTick> placed;
    for (const AxisTick& tick : RoundTicks(map.y.low, map.y.high, kYTicks))
        placed.push_back({map.PixelY(tick.value), tick.label});
    return placed;
}

// UTF-8 characters, for the legend's width estimate.
std::size_t Characters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void PlaceLegend(Figure& figure)
{
    std::size_t widest = 0;
    for (const FigureLine& line : figure.lines)
        widest = std::max(widest, Characters(line.legend));
    figure.legendWidth =
        kLegendInset + kLegendSample + kLegendGap + static_cast<double>(widest) * kCharWidth * kFontSize + kLegendInset;
    figure.legendHeight = kLegendRow * static_cast<double>(figure.lines.size()) + kLegendInset;
    figure.legendLeft = figure.left + 10;
    figure.legendTop = figure.top + 10;
}

std::string Named(const std::string& text, const FigureInput& input, bool overlaid)
{
    return overlaid ? input.name + ": " + text : text;
}

}  // namespace

Figure LayOutFigure(const std::vector<FigureInput>& inputs, int keepEvery, int width, int height)
{
    Figure figure;
    figure.width = width;
    figure.height = height;
    figure.left = kLeftRoom;
    figure.top = kTopRoom;
    figure.right = std::max(kLeftRoom + 1, width - kRightRoom);
    figure.bottom = std::max(kTopRoom + 1, height - kBottomRoom);

    const SpectrumReading& first = *inputs.front().reading;
    const Mapping map {XRange(inputs), YRange(inputs), figure};
    figure.title = first.labels.title.empty() ? inputs.front().name : first.labels.title;
    if (inputs.size() > 1 && first.labels.title.empty())
        figure.title.clear();
    figure.xLabel = XAxisLabel(first.labels.xUnits);
    figure.yLabel = YAxisLabel(first.labels.yUnits, first.all.MinY(), first.all.MaxY());
    figure.xTicks = XTicks(map);
    figure.yTicks = YTicks(map);

    const auto columns = static_cast<int>(std::ceil(figure.right - figure.left));
    const bool overlaid = inputs.size() > 1;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const SpectrumReading& reading = *inputs[i].reading;
        const auto& [allColor, keptColor] = kColors[i % kColors.size()];
        FigureLine all {Placed(reading.all, map, columns), allColor, 1.0, false,
                        Named(AllPointsText(reading.all.Count()), inputs[i], overlaid)};
        const double spacing =
            (figure.right - figure.left) / static_cast<double>(std::max<std::uint64_t>(reading.kept.Count(), 1));
        FigureLine kept {Placed(reading.kept, map, columns), keptColor, 1.0,
                         reading.kept.IsExact() && spacing >= kMarkerSpacing,
                         Named(KeptPointsText(keepEvery, reading.kept.Count()), inputs[i], overlaid)};
        figure.lines.push_back(std::move(all));
        figure.lines.push_back(std::move(kept));
    }
    PlaceLegend(figure);
    return figure;
}
