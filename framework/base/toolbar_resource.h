#pragma once
// Toolbar resources as data: the buttons from left to right (ID_SEPARATOR
// for a gap) and the bitmap that holds their images side by side.

#include <span>

struct ToolBarResource {
    unsigned id;
    int imageWidth;
    int imageHeight;
    std::span<const unsigned> items;
    const char* const* bitmap;  // XPM, one image per button, in button order
};
