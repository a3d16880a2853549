#pragma once
// The figure as an SVG document (UTF-8, standalone), written directly: a
// white page, the plot frame with grid and round-number ticks, each line as
// one polyline clipped to the plot area, the markers, the legend, the title
// and axis labels.

#include "figure.h"

#include <string>

std::string SvgDocument(const Figure& figure);
