#pragma once
// The pages a print run goes through: the range asked for in the Print
// dialog, each end raised to the first page and lowered to the last, walked
// upward or downward as the ends say. Page numbers are 32-bit so that a
// document of more than 65535 pages prints every page.

#include <cstdint>

struct PrintRange {
    std::uint32_t from = 1;
    std::uint32_t to = 1;
    int step = 1;  // +1 when to >= from, else -1
    friend bool operator==(const PrintRange&, const PrintRange&) = default;
};

// The range for the asked `from`..`to` within `minPage`..`maxPage`
// (minPage <= maxPage).
PrintRange ClampPrintRange(std::uint32_t from, std::uint32_t to, std::uint32_t minPage, std::uint32_t maxPage);
