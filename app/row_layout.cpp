/*
 * Turns a band of pixels into a half-open row range clamped to the existing rows.
 */
#include "row_layout.h"

#include <algorithm>

namespace {

// Rounds down for negative coordinates too: C++ division gives -5 / 16 = 0, this gives -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

RowSpan RowsMeeting(std::int64_t top, std::int64_t bottom, std::int64_t pitch, spectrel::LineCount rowCount)
{
    using spectrel::LineIndex;
    const LineIndex end = LineIndex::End(rowCount);
    if (pitch <= 0)
        return {LineIndex(0), end};
    // Rows from pixels: the one place where a coordinate becomes a row.
    const LineIndex first(FloorDiv(top, pitch) - 2);
    const LineIndex last(FloorDiv(bottom + pitch - 1, pitch) + 1);
    return {std::clamp(first, LineIndex(0), end), std::clamp(last, LineIndex(0), end)};
}
