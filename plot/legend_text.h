#pragma once
// The words of the figure's legend and the tool's messages.

#include <cstdint>
#include <string>

// 1st, 2nd, 3rd, 4th, ..., 11th, 12th, 13th, ..., 21st, 22nd, ...
std::string Ordinal(std::uint64_t n);

// "all 3734 points"
std::string AllPointsText(std::uint64_t count);
// "every 16th: 234 points" (N = 1: "every line: ...")
std::string KeptPointsText(int every, std::uint64_t count);
// The same in fewer words, for a small figure: "all points", "every 16th"
// ("every line").
std::string AllPointsShortText();
std::string KeptPointsShortText(int every);
// "1 line" / "12 lines"
std::string LinesText(std::uint64_t count);
