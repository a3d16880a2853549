// Lines read by their layout with SSE4.1, chosen at run time.
#include "point_layout.h"
#include "point_layout_runs.h"

#include <immintrin.h>

#include <limits>

namespace {

// The block with each digit as '0'.
__m128i WithDigitsAsZero(__m128i block)
{
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i value = _mm_sub_epi8(block, zero);
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
    return _mm_blendv_epi8(block, zero, isDigit);
}

// The number of the digits that `places` picks from `block`, right-aligned:
// up to 16 digits, as two groups of eight joined.
std::int64_t DigitsValue(__m128i block, const unsigned char* places)
{
    const __m128i picked = _mm_shuffle_epi8(block, _mm_load_si128(reinterpret_cast<const __m128i*>(places)));
    // Each digit's value; a byte not picked is 0 and stays 0.
    __m128i value = _mm_subs_epu8(picked, _mm_set1_epi8('0'));
    value = _mm_maddubs_epi16(value, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    value = _mm_madd_epi16(value, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    value = _mm_packus_epi32(value, value);
    value = _mm_madd_epi16(value, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const auto groups = static_cast<std::uint64_t>(_mm_cvtsi128_si64(value));
    return static_cast<std::int64_t>((groups & 0xffffffffu) * 100000000u + (groups >> 32));
}

double NumberValue(const PointLayout& layout, std::size_t number, __m128i block)
{
    // At most 15 digits: exact in a double, and so is the divisor; one
    // division rounds as the reading of the text does.
    const double value = static_cast<double>(DigitsValue(block, layout.digits[number])) / layout.divisor[number];
    return layout.negative[number] ? -value : value;
}

}  // namespace

bool CanReadByLayout()
{
    return __builtin_cpu_supports("sse4.1");
}

namespace {

// Whether the blocks of a line are those of `layout`, digits aside.
bool InLayout(const PointLayout& layout, __m128i head, __m128i tail)
{
    const __m128i same = _mm_and_si128(
        _mm_cmpeq_epi8(WithDigitsAsZero(head), _mm_load_si128(reinterpret_cast<const __m128i*>(layout.head))),
        _mm_cmpeq_epi8(WithDigitsAsZero(tail), _mm_load_si128(reinterpret_cast<const __m128i*>(layout.tail))));
    return _mm_movemask_epi8(same) == 0xffff;
}

__m128i Head(std::string_view line)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data()));
}

__m128i Tail(std::string_view line)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + line.size() - 16));
}

}  // namespace

double ReadByLayout(const PointLayout& layout, std::string_view line, double& y)
{
    const __m128i head = Head(line);
    const __m128i tail = Tail(line);
    if (!InLayout(layout, head, tail))
        return std::numeric_limits<double>::quiet_NaN();
    y = NumberValue(layout, 1, tail);
    return NumberValue(layout, 0, head);
}

bool CanReadRunsWithAvx2()
{
    return __builtin_cpu_supports("avx2");
}

std::size_t ReadRunByLayout(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                            SpectrumPoint* points)
{
    static const bool avx2 = CanReadRunsWithAvx2();
    return avx2 ? ReadRunByLayoutAvx2(layout, lines, count, points)
                : ReadRunByLayoutSse41(layout, lines, count, points);
}

std::size_t ReadRunByLayoutSse41(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                                 SpectrumPoint* points)
{
    std::size_t k = 0;
    for (; k < count && lines[k].size() == layout.size; ++k) {
        const __m128i head = Head(lines[k]);
        const __m128i tail = Tail(lines[k]);
        if (!InLayout(layout, head, tail))
            break;
        points[k].y = NumberValue(layout, 1, tail);
        points[k].x = NumberValue(layout, 0, head);
    }
    return k;
}
