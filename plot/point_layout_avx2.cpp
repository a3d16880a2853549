// Runs of lines read by their layout with AVX2, chosen at run time.
#include "point_layout_runs.h"

#include <immintrin.h>

namespace {

// The blocks with each digit as '0'.
__m256i WithDigitsAsZero(__m256i blocks)
{
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i value = _mm256_sub_epi8(blocks, zero);
    const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(value, _mm256_set1_epi8(9)), value);
    return _mm256_blendv_epi8(blocks, zero, isDigit);
}

__m256i Pair(const unsigned char* low, const unsigned char* high)
{
    return _mm256_setr_m128i(_mm_load_si128(reinterpret_cast<const __m128i*>(low)),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(high)));
}

}  // namespace

std::size_t ReadRunByLayoutAvx2(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                                SpectrumPoint* points)
{
    const __m256i shape = Pair(layout.head, layout.tail);
    const __m256i places = Pair(layout.digits[0], layout.digits[1]);
    const __m128d divisor = _mm_loadu_pd(layout.divisor);
    const __m128d sign = _mm_setr_pd(layout.negative[0] ? -0.0 : 0.0, layout.negative[1] ? -0.0 : 0.0);
    // 2^52 as a double's bits: an integer below it put into the mantissa
    // reads as 2^52 plus that integer, exactly.
    const __m256i twoTo52 = _mm256_set1_epi64x(0x4330000000000000);
    std::size_t k = 0;
    for (; k < count && lines[k].size() == layout.size; ++k) {
        const char* line = lines[k].data();
        const __m256i blocks =
            _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + layout.size - 16)));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(WithDigitsAsZero(blocks), shape)) != -1)
            break;
        // Each number's digits right-aligned in its lane, summed up to two
        // groups of eight digits, high group in the low half; as in the
        // one-line reading, bytes not picked are 0.
        __m256i value = _mm256_subs_epu8(_mm256_shuffle_epi8(blocks, places), _mm256_set1_epi8('0'));
        value = _mm256_maddubs_epi16(value, _mm256_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10,
                                                             1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
        value =
            _mm256_madd_epi16(value, _mm256_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1));
        value = _mm256_packus_epi32(value, value);
        value = _mm256_madd_epi16(
            value, _mm256_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1, 10000, 1, 10000, 1, 10000, 1, 10000, 1));
        // At most 15 digits: the number is below 2^52, exact as a double.
        const __m256i number =
            _mm256_add_epi64(_mm256_mul_epu32(value, _mm256_set1_epi64x(100000000)), _mm256_srli_epi64(value, 32));
        const __m256d exact =
            _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(number, twoTo52)), _mm256_castsi256_pd(twoTo52));
        // x from the low lane, y from the high one; one division each, as
        // the reading of the text rounds.
        const __m128d both = _mm256_castpd256_pd128(_mm256_permute4x64_pd(exact, 0x08));
        _mm_storeu_pd(&points[k].x, _mm_xor_pd(_mm_div_pd(both, divisor), sign));
    }
    return k;
}
