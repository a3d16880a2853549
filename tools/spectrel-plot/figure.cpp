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
// The most ticks per axis, and the least room between neighbouring tick
// labels, in pixels.
constexpr int kXTicks = 10;
constexpr int kYTicks = 6;
constexpr double kXTickGap = 10;
constexpr double kYTickGap = 4;
// The legend's distance from the plot's edges.
constexpr double kLegendMargin = 10;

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

// UTF-8 characters, for the legend's width estimate.
std::size_t Characters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

double TextWidth(const std::string& text)
{
    return static_cast<double>(Characters(text)) * kCharWidth * kFontSize;
}

std::vector<PlacedTick> XTicks(const Mapping& map, const Figure& figure)
{
    std::vector<PlacedTick> placed;
    for (const AxisTick& tick :
         FittingTicks(map.x.low, map.x.high, kXTicks, figure.right - figure.left, kXTickGap, TextWidth))
        placed.push_back({map.PixelX(tick.value), tick.label});
    return placed;
}

std::vector<PlacedTick> YTicks(const Mapping& map, const Figure& figure)
{
    std::vector<PlacedTick> placed;
    for (const AxisTick& tick : FittingTicks(map.y.low, map.y.high, kYTicks, figure.bottom - figure.top, kYTickGap,
                                             [](const std::string&) { return kFontSize; }))
        placed.push_back({map.PixelY(tick.value), tick.label});
    return placed;
}

// The legend's size at full scale, with the long or the short texts.
void SizeLegend(Figure& figure, bool shortTexts)
{
    std::size_t widest = 0;
    for (const FigureLine& line : figure.lines)
        widest = std::max(widest, Characters(shortTexts ? line.shortLegend : line.legend));
    figure.shortLegend = shortTexts;
    figure.legendWidth =
        kLegendInset + kLegendSample + kLegendGap + static_cast<double>(widest) * kCharWidth * kFontSize + kLegendInset;
    figure.legendHeight = kLegendRow * static_cast<double>(figure.lines.size()) + kLegendInset;
}

// Sizes the legend to fit inside the plot (short texts, then smaller) and
// puts it where it covers the least of the lines.
void PlaceLegend(Figure& figure)
{
    const double roomX = figure.right - figure.left - 2 * kLegendMargin;
    const double roomY = figure.bottom - figure.top - 2 * kLegendMargin;
    SizeLegend(figure, false);
    if (figure.legendWidth > roomX || figure.legendHeight > roomY)
        SizeLegend(figure, true);
    figure.legendScale = std::min({1.0, roomX / figure.legendWidth, roomY / figure.legendHeight});
    figure.legendWidth *= figure.legendScale;
    figure.legendHeight *= figure.legendScale;
    std::vector<const std::vector<PlotPoint>*> lines;
    for (const FigureLine& line : figure.lines)
        lines.push_back(&line.points);
    const PlotPoint at = ::PlaceLegend({figure.left, figure.top, figure.right, figure.bottom}, figure.legendWidth,
                                       figure.legendHeight, lines, kLegendMargin);
    figure.legendLeft = at.x;
    figure.legendTop = at.y;
}

// The axis label of all inputs: theirs when they agree, else each of
// them, so that the axis does not claim one unit for all.
template <class LabelOf>
std::string SharedLabel(const std::vector<FigureInput>& inputs, LabelOf labelOf)
{
    std::vector<std::string> labels;
    for (const FigureInput& input : inputs) {
        std::string label = labelOf(*input.reading);
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(std::move(label));
    }
    return MixedUnitsLabel(labels);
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
    figure.xLabel = SharedLabel(inputs, [](const SpectrumReading& r) { return XAxisLabel(r.labels.xUnits); });
    figure.yLabel = SharedLabel(
        inputs, [](const SpectrumReading& r) { return YAxisLabel(r.labels.yUnits, r.all.MinY(), r.all.MaxY()); });
    figure.xTicks = XTicks(map, figure);
    figure.yTicks = YTicks(map, figure);

    const auto columns = static_cast<int>(std::ceil(figure.right - figure.left));
    const bool overlaid = inputs.size() > 1;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const SpectrumReading& reading = *inputs[i].reading;
        const auto& [allColor, keptColor] = kColors[i % kColors.size()];
        FigureLine all {Placed(reading.all, map, columns),
                        allColor,
                        1.0,
                        false,
                        Named(AllPointsText(reading.all.Count()), inputs[i], overlaid),
                        Named(AllPointsShortText(), inputs[i], overlaid)};
        const double spacing =
            (figure.right - figure.left) / static_cast<double>(std::max<std::uint64_t>(reading.kept.Count(), 1));
        FigureLine kept {Placed(reading.kept, map, columns),
                         keptColor,
                         1.0,
                         reading.kept.IsExact() && spacing >= kMarkerSpacing,
                         Named(KeptPointsText(keepEvery, reading.kept.Count()), inputs[i], overlaid),
                         Named(KeptPointsShortText(keepEvery), inputs[i], overlaid)};
        figure.lines.push_back(std::move(all));
        figure.lines.push_back(std::move(kept));
    }
    PlaceLegend(figure);
    return figure;
}
