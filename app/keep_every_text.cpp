/*
 * Scans the text once, left to right: white space, sign, digits. No step rejects input, so a
 * caller has to check the range itself.
 */
#include "keep_every_text.h"

namespace {

constexpr bool IsSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

constexpr bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

}  // namespace

std::int32_t KeepEveryFromText(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    // Unsigned arithmetic wraps modulo 2^32 without overflow.
    std::uint32_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    if (negative)
        value = 0u - value;
    // Values from 2^31 up turn negative: "4294967295" gives -1, and "4294967297" has already
    // wrapped to 1.
    return static_cast<std::int32_t>(value);
}
