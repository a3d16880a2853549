/*
 * Works out from one sample line where the digits of its two numbers lie, as a pattern for other
 * lines to be held against. Learn finds both numbers with FindNumber, takes the line only if x
 * fits its first 16 bytes and y its last 16, then records the pattern, digit places, divisors and
 * signs. Without SPECTREL_HAVE_SSE41_POINTS the reading functions here decline every line.
 */
#include "point_layout.h"

#include <algorithm>
#include <limits>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One number of a line: [start, end) its digits and point, after its sign.
struct NumberPlace {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t digits = 0;
    std::size_t afterPoint = 0;
    bool negative = false;
};

// Finds the number from `at` on in a line ReadPoint reads; false when it
// has an exponent.
bool FindNumber(std::string_view line, std::size_t& at, NumberPlace& number)
{
    const auto startsNumber = [](char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+'; };
    while (at < line.size() && !startsNumber(line[at]))
        ++at;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) {
        number.negative = line[at] == '-';
        ++at;
    }
    number.start = at;
    bool point = false;
    for (; at < line.size() && (IsDigit(line[at]) || line[at] == '.'); ++at) {
        if (line[at] == '.') {
            point = true;
            continue;
        }
        ++number.digits;
        if (point)
            ++number.afterPoint;
    }
    number.end = at;
    return at == line.size() || (line[at] != 'e' && line[at] != 'E');
}

}  // namespace

bool PointLayout::Learn(std::string_view line)
{
    // Size 0 means no layout and is replaced only at the end, so a refusal on the way leaves none
    // learned.
    size = 0;
    if (line.size() < kLeastBytes || line.size() > kMostBytes)
        return false;
    NumberPlace numbers[2];
    std::size_t at = 0;
    // Leading zeros count as digits too; 15 digits stay below 2^53, so a double holds them
    // exactly.
    for (NumberPlace& number : numbers)
        if (!FindNumber(line, at, number) || number.digits == 0 || number.digits > 15)
            return false;
    // A line of 20 bytes has its tail start at 4, sharing 12 bytes with the head.
    const std::size_t tailStart = line.size() - sizeof tail;
    // x must lie in the head, y in the tail.
    if (numbers[0].end > sizeof head || numbers[1].start < tailStart)
        return false;
    for (std::size_t i = 0; i < sizeof head; ++i) {
        head[i] = static_cast<unsigned char>(IsDigit(line[i]) ? '0' : line[i]);
        tail[i] = static_cast<unsigned char>(IsDigit(line[tailStart + i]) ? '0' : line[tailStart + i]);
    }
    const std::size_t blockStart[2] = {0, tailStart};
    for (std::size_t k = 0; k < 2; ++k) {
        const NumberPlace& number = numbers[k];
        unsigned char* places = digits[k];
        std::fill(places, places + 16, static_cast<unsigned char>(0x80));
        // Filled from the right: x written 1234.50 at the line's start puts 0, 1, 2, 3, 5, 6 in
        // places 10 to 15, passing over the point at 4, and its divisor is 100.
        std::size_t out = 16;
        for (std::size_t p = number.end; p-- > number.start;)
            if (line[p] != '.')
                places[--out] = static_cast<unsigned char>(p - blockStart[k]);
        divisor[k] = ExactPowerOfTen(static_cast<int>(number.afterPoint));
        negative[k] = number.negative;
    }
    size = line.size();
    return true;
}

#if !defined(SPECTREL_HAVE_SSE41_POINTS)
bool CanReadByLayout()
{
    return false;
}

double ReadByLayout(const PointLayout&, std::string_view, double&)
{
    return std::numeric_limits<double>::quiet_NaN();
}

std::size_t ReadRunByLayout(const PointLayout&, const std::string_view*, std::size_t, SpectrumPoint*)
{
    return 0;
}
#endif
