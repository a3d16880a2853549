#pragma once
// Figure: a spectrum plot laid out in pixels, ready for any writer (SVG
// text, a PNG image). Wavenumber falls to the right, as IR spectra are read;
// each spectrum gives its whole line and its every-N-th points (markers
// joined by a line while they are few enough to tell apart). Lines hold at
// most two points per pixel column, or a sketch's own points while it holds
// them (see SeriesSketch).

#include "plot/axis_ticks.h"
#include "plot/legend_placement.h"
#include "plot/spectrum_reading.h"

#include <string>
#include <vector>

using FigurePoint = PlotPoint;  // pixels from the left and from the top

struct FigureLine {
    std::vector<FigurePoint> points;
    const char* color = "#000000";  // "#rrggbb"
    double width = 1;               // pixels
    bool markers = false;           // a dot at each point
    std::string legend;
    std::string shortLegend;  // the same in fewer words, for a small figure
};

struct PlacedTick {
    double at = 0;  // pixels along the axis (x from the left, y from the top)
    std::string label;
};

struct Figure {
    int width = 0;
    int height = 0;
    double left = 0;  // the plot area
    double top = 0;
    double right = 0;
    double bottom = 0;
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<PlacedTick> xTicks;
    std::vector<PlacedTick> yTicks;
    std::vector<FigureLine> lines;
    // The legend's box, inside the plot area where it covers the least of
    // the lines (PlaceLegend): one row per line, in order, a sample of the
    // line then its legend text. On a figure too small for it the rows
    // take their short texts, and then the whole legend shrinks by
    // `legendScale` (its fonts and measures, as the writers draw them).
    double legendLeft = 0;
    double legendTop = 0;
    double legendWidth = 0;
    double legendHeight = 0;
    double legendScale = 1;
    bool shortLegend = false;
};

// One spectrum of a figure: its reading and the name to show for it.
struct FigureInput {
    const SpectrumReading* reading = nullptr;
    std::string name;
};

// Font sizes and the writers' own measures, shared by every writer.
inline constexpr double kFontSize = 13;
inline constexpr double kTitleFontSize = 15;
inline constexpr double kMarkerRadius = 2.2;
// The legend's text width estimate per character, in font sizes.
inline constexpr double kCharWidth = 0.6;
// The legend's row height, the room before a row's sample, the sample's
// length and the room between sample and text, in pixels.
inline constexpr double kLegendRow = 18;
inline constexpr double kLegendInset = 8;
inline constexpr double kLegendSample = 24;
inline constexpr double kLegendGap = 6;

// Lays out a figure of `width` x `height` pixels for the inputs (one, or
// several overlaid), each with the interval `keepEvery` its kept points
// follow. The inputs' labels name the axes (all of them when they differ);
// the title is the first input's, or its name. Inputs must have at least
// one point each and ranges that fit in a double (RangesFit).
Figure LayOutFigure(const std::vector<FigureInput>& inputs, int keepEvery, int width, int height);
