#include "row_layout.h"

#include <algorithm>

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

RowSpan RowsMeeting(std::int64_t top, std::int64_t bottom, std::int64_t pitch, std::int64_t rowCount)
{
    if (pitch <= 0)
        return {0, rowCount};
    const std::int64_t first = FloorDiv(top, pitch) - 2;
    const std::int64_t last = FloorDiv(bottom + pitch - 1, pitch) + 1;
    return {std::clamp<std::int64_t>(first, 0, rowCount), std::clamp<std::int64_t>(last, 0, rowCount)};
}
