/*
 * Sets one row of pixels from per-column runs, four columns at a time where SSE2 is built in. The
 * two setters hand Sse2Steps to SetRowBy, which calls Run and then finishes the leftover columns
 * through RunPixel. RowSetter and RunsOverRowSetter choose between these setters and the AVX2 ones
 * by asking the processor.
 */
#include "pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The columns from the first on, four a step (none without SSE2), for
// `count` layers (`Layers` when it is not 0), over the background or
// (`Keep`) over the pixels as they are; answers where they ended.
struct Sse2Steps {
    template <std::size_t Layers, bool Keep>
    static std::size_t Run(std::uint32_t* pixels, const RowRuns* layers, std::size_t count, std::size_t columns,
                           int row, std::uint32_t background)
    {
        std::size_t c = 0;
#if defined(__SSE2__)
        if constexpr (Layers != 0)
            count = Layers;
        const __m128i rows = _mm_set1_epi32(row);
        const __m128i ground = _mm_set1_epi32(static_cast<int>(background));
        // Stops while four whole columns remain, so no load or store passes the arrays' ends: with
        // 10 columns it covers 0 to 7 and returns 8, leaving 8 and 9 to SetRowBy.
        for (; c + 4 <= columns; c += 4) {
            __m128i set = Keep ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c)) : ground;
            for (std::size_t k = 0; k < count; ++k) {
                const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layers[k].first + c));
                const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layers[k].last + c));
                // Outside the run: first > row, or row > last.
                const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(from, rows), _mm_cmpgt_epi32(rows, to));
                const __m128i colour = _mm_set1_epi32(static_cast<int>(layers[k].pixel));
                // Lanes outside the run keep what earlier layers left, the others take this
                // colour, so the last matching layer wins. An empty run (first 5, last 3) is
                // outside at every row.
                set = _mm_or_si128(_mm_and_si128(outside, set), _mm_andnot_si128(outside, colour));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + c), set);
        }
#else
        (void)pixels, (void)layers, (void)count, (void)columns, (void)row, (void)background;
#endif
        return c;
    }
};

}  // namespace

void SetRowPortable(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns, int row,
                    std::uint32_t background)
{
    SetRowBy<Sse2Steps, false>(pixels, layers, layerCount, columns, row, background);
}

void SetRunsOverRowPortable(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns,
                            int row)
{
    // The 0 reaches no pixel: with Keep, both the steps and the remainder loop start from the
    // pixels already there.
    SetRowBy<Sse2Steps, true>(pixels, layers, layerCount, columns, row, 0);
}

SetRowFunction RowSetter()
{
#if defined(SPECTREL_HAVE_AVX2_ROWS)
    // A static local, so the processor is asked on the first call only.
    static const SetRowFunction chosen = __builtin_cpu_supports("avx2") ? SetRowAvx2 : SetRowPortable;
    return chosen;
#else
    return SetRowPortable;
#endif
}

SetRunsOverRowFunction RunsOverRowSetter()
{
#if defined(SPECTREL_HAVE_AVX2_ROWS)
    static const SetRunsOverRowFunction chosen =
        __builtin_cpu_supports("avx2") ? SetRunsOverRowAvx2 : SetRunsOverRowPortable;
    return chosen;
#else
    return SetRunsOverRowPortable;
#endif
}
