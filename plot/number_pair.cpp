#include "number_pair.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(const char*& at, const char* end)
{
    while (at != end && IsBlank(*at))
        ++at;
}

// Powers of ten that double holds exactly.
constexpr std::array<double, 23> kExactPowers {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t {1} << 53;
constexpr int kMantissaDigits = 19;   // that a 64-bit mantissa surely holds
constexpr int kExponentCap = 100000;  // far beyond any double

// The digits of an unsigned decimal number: mantissa * 10^exponent.
struct Decimal {
    std::uint64_t mantissa = 0;
    int digits = 0;  // all digits, leading zeros too
    int exponent = 0;
};

// Scans digits [. digits] [e [sign] digits] at `at`; answers where the
// number ends (`at` when there is none). The mantissa is good only while
// `digits` is at most kMantissaDigits. The digits before and after the
// point are taken in one loop: one unforeseen turn at the number's end.
const char* ScanDecimal(const char* at, const char* end, Decimal& number)
{
    const char* p = at;
    const char* point = nullptr;
    std::uint64_t mantissa = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned {'0'};
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            continue;
        }
        if (*p != '.' || point)
            break;
        point = p;
    }
    number.mantissa = mantissa;
    number.digits = static_cast<int>(p - at) - (point ? 1 : 0);
    number.exponent = point ? -static_cast<int>(p - point - 1) : 0;
    if (number.digits == 0)
        return at;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negative = q != end && *q == '-';
        if (q != end && (*q == '-' || *q == '+'))
            ++q;
        if (q != end && IsDigit(*q)) {
            int exponent = 0;
            for (; q != end && IsDigit(*q); ++q)
                exponent = std::min(exponent * 10 + (*q - '0'), kExponentCap);
            number.exponent += negative ? -exponent : exponent;
            p = q;
        }
    }
    return p;
}

// The value when one exact multiplication or division gives it correctly
// rounded (the mantissa and the power of ten both exact in double).
bool ExactValue(const Decimal& number, double& value)
{
    if (number.digits > kMantissaDigits || number.mantissa > kExactMantissa)
        return false;
    const auto mantissa = static_cast<double>(number.mantissa);
    if (number.mantissa == 0) {
        value = 0;
        return true;
    }
    if (number.exponent < 0 && -number.exponent < static_cast<int>(kExactPowers.size()))
        value = mantissa / kExactPowers[static_cast<std::size_t>(-number.exponent)];
    else if (number.exponent >= 0 && number.exponent < static_cast<int>(kExactPowers.size()))
        value = mantissa * kExactPowers[static_cast<std::size_t>(number.exponent)];
    else
        return false;
    return true;
}

// Reads one number at `at`, moving past it. Most numbers in spectra take
// the exact fast way; the others go to from_chars, which rounds the same.
bool ReadNumber(const char*& at, const char* end, double& value)
{
    bool negative = false;
    if (at != end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    Decimal number;
    const char* next = ScanDecimal(at, end, number);
    if (next == at)
        return false;
    if (!ExactValue(number, value)) {
        const auto [last, error] = std::from_chars(at, next, value, std::chars_format::general);
        if (error != std::errc() || last != next || !std::isfinite(value))
            return false;
    }
    at = next;
    if (negative)
        value = -value;
    return true;
}

// Moves past the blanks, comma or semicolon between the numbers; answers
// whether there was any.
bool SkipSeparator(const char*& at, const char* end)
{
    const char* start = at;
    SkipBlanks(at, end);
    if (at != end && (*at == ',' || *at == ';')) {
        ++at;
        SkipBlanks(at, end);
    }
    return at != start;
}

}  // namespace

bool ReadPoint(std::string_view line, SpectrumPoint& point)
{
    const char* at = line.data();
    const char* end = at + line.size();
    SkipBlanks(at, end);
    SpectrumPoint read;
    if (!ReadNumber(at, end, read.x) || !SkipSeparator(at, end) || !ReadNumber(at, end, read.y))
        return false;
    SkipBlanks(at, end);
    if (at != end)
        return false;
    point = read;
    return true;
}

double ExactPowerOfTen(int exponent)
{
    return kExactPowers.at(static_cast<std::size_t>(exponent));
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}
