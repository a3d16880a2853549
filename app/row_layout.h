#pragma once
// Which rows of the data view meet a band of document coordinates. Row i
// is drawn with the top of its text at (i + 1) * pitch, so it covers
// [(i + 1) * pitch, (i + 2) * pitch); one row more on each side is kept for
// glyphs that reach past their cell.

#include "framework/base/counted_units.h"

#include <cstdint>

struct RowSpan {
    spectrel::LineIndex first;  // inclusive
    spectrel::LineIndex last;   // exclusive
};

// Rows of 0 .. rowCount - 1 that meet [top, bottom); every row when
// `pitch` is not positive.
RowSpan RowsMeeting(std::int64_t top, std::int64_t bottom, std::int64_t pitch, spectrel::LineCount rowCount);
