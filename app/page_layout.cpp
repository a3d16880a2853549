/*
 * Splits lines into pages by integer division; pages count from 1, lines from 0.
 */
#include "page_layout.h"

#include <algorithm>

std::int64_t LinesPerPage(std::int64_t height, std::int64_t pitch)
{
    if (pitch <= 0 || height <= 0)
        return 0;
    // Height 100 at pitch 12 holds 8 pitches, so 7 lines.
    return std::max<std::int64_t>(height / pitch - 1, 0);
}

std::int64_t PageCount(std::int64_t lineCount, std::int64_t linesPerPage)
{
    if (linesPerPage <= 0 || lineCount <= 0)
        return 1;
    // Rounds up: 15 lines at 7 a page make 3 pages.
    return (lineCount + linesPerPage - 1) / linesPerPage;
}

PageLines LinesOfPage(std::int64_t page, std::int64_t lineCount, std::int64_t linesPerPage)
{
    if (page < 1 || linesPerPage <= 0)
        return {};
    const std::int64_t first = (page - 1) * linesPerPage;
    if (first >= lineCount)
        return {first, 0};
    return {first, std::min(linesPerPage, lineCount - first)};
}
