/*
 * Each end is clamped before the direction is chosen, so 9 to 20 within pages 1 to 5 becomes 5 to
 * 5 with step 1.
 */
#include "print_range.h"

#include <algorithm>

PrintRange ClampPrintRange(std::uint32_t from, std::uint32_t to, std::uint32_t minPage, std::uint32_t maxPage)
{
    PrintRange range;
    range.to = std::min(std::max(to, minPage), maxPage);
    range.from = std::min(std::max(from, minPage), maxPage);
    range.step = range.to >= range.from ? 1 : -1;
    return range;
}
