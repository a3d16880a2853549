#pragma once
// Finding the next line-end byte (LF or CR) in a buffer: the inner loop of
// every line read, so it looks at 16 bytes per step where SSE2 is there.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR or LF in [p, end), or `end` when there is none.
inline const char* FindLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}
