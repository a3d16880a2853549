#pragma once
// The figure as a PNG image, painted with Qt GUI's QImage and QPainter
// alone: no window, no display. A QGuiApplication (needed for fonts) is
// made on first use, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.

#include "tools/spectrel-plot/figure.h"

#include <string>

// Answers the PNG bytes, or "" when the image cannot be made.
std::string PngImage(const Figure& figure);
