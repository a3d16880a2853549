#pragma once
// The printed page of the data lines: a top margin of one line pitch, then
// up to L = floor(height / pitch) - 1 lines, one pitch apart. Pure
// arithmetic, so that the print-out and the preview share it.

#include <cstdint>

struct PageLines {
    std::int64_t first = 0;  // first data line of the page
    std::int64_t count = 0;  // how many follow from it
};

// L for a printable `height` and line `pitch`; 0 when not even two pitches
// fit (or the pitch is not positive).
std::int64_t LinesPerPage(std::int64_t height, std::int64_t pitch);
// P for `lineCount` lines at `linesPerPage` a page: at least 1; a page
// that holds no line gives one blank page.
std::int64_t PageCount(std::int64_t lineCount, std::int64_t linesPerPage);
// The lines of page `page` (from 1); none past the last line.
PageLines LinesOfPage(std::int64_t page, std::int64_t lineCount, std::int64_t linesPerPage);
