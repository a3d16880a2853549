/*
 * Builds the legend's counts and interval names as text, with Plural and Ordinal shared by the
 * functions that need them.
 */
#include "legend_text.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kSuffixes {"th", "st", "nd", "rd"};

std::string Plural(std::uint64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string Ordinal(std::uint64_t n)
{
    const std::uint64_t lastTwo = n % 100;
    const std::uint64_t last = n % 10;
    const bool teen = lastTwo >= 11 && lastTwo <= 13;
    // Index 0, "th", serves the teens and the last digits 0 and 4 to 9: 112 has lastTwo 12 and
    // gives 112th, while 22 takes index 2 and gives 22nd.
    return std::to_string(n) + kSuffixes[!teen && last <= 3 ? last : 0];
}

std::string AllPointsText(std::uint64_t count)
{
    return "all " + Plural(count, "point", "points");
}

std::string AllPointsShortText()
{
    return "all points";
}

std::string KeptPointsShortText(int every)
{
    return every == 1 ? "every line" : "every " + Ordinal(static_cast<std::uint64_t>(every));
}

std::string KeptPointsText(int every, std::uint64_t count)
{
    return KeptPointsShortText(every) + ": " + Plural(count, "point", "points");
}

std::string LinesText(std::uint64_t count)
{
    return Plural(count, "line", "lines");
}
