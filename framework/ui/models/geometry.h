#pragma once
// Sizes, points and rectangles of the framework. Scroll positions and
// document coordinates are 64-bit: a view's extent can pass the 32-bit
// range (many millions of rows times the row height).

#include <cstdint>

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const CPoint64&, const CPoint64&) = default;
};

struct CSize64 {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    friend bool operator==(const CSize64&, const CSize64&) = default;
};

// Left and top inside, right and bottom outside.
struct CRect64 {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};
