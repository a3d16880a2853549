// Built with AVX2 on x86-64 (SPECTREL_HAVE_AVX2_ROWS); called only where
// the processor has it.
#include "pixel_rows.h"

#if defined(SPECTREL_HAVE_AVX2_ROWS)
#include <immintrin.h>

namespace {

// As SetRowPortable's steps, eight columns a step.
struct Avx2Steps {
    template <std::size_t Layers, bool Keep>
    static std::size_t Run(std::uint32_t* pixels, const RowRuns* layers, std::size_t count, std::size_t columns,
                           int row, std::uint32_t background)
    {
        if constexpr (Layers != 0)
            count = Layers;
        const __m256i rows = _mm256_set1_epi32(row);
        const __m256i ground = _mm256_set1_epi32(static_cast<int>(background));
        std::size_t c = 0;
        // Loads and stores are the unaligned kind, so the arrays need no 32-byte alignment. With
        // 21 columns the steps cover 0 to 15 and return 16; SetRowBy sets the last five singly.
        for (; c + 8 <= columns; c += 8) {
            __m256i set = Keep ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + c)) : ground;
            for (std::size_t k = 0; k < count; ++k) {
                const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(layers[k].first + c));
                const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(layers[k].last + c));
                // Testing for outside needs only greater-than and keeps both ends in the run: for
                // first 3, last 5 and row 5, neither 3 > 5 nor 5 > 5 holds, so the pixel is
                // painted.
                const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(from, rows), _mm256_cmpgt_epi32(rows, to));
                // The blend takes its second operand where the mask is set. Each mask lane is all
                // ones or all zeros, so pixels are chosen whole; swapping the operands would paint
                // outside the runs.
                set = _mm256_blendv_epi8(_mm256_set1_epi32(static_cast<int>(layers[k].pixel)), set, outside);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + c), set);
        }
        return c;
    }
};

}  // namespace

void SetRowAvx2(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns, int row,
                std::uint32_t background)
{
    SetRowBy<Avx2Steps, false>(pixels, layers, layerCount, columns, row, background);
}

void SetRunsOverRowAvx2(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns,
                        int row)
{
    SetRowBy<Avx2Steps, true>(pixels, layers, layerCount, columns, row, 0);
}
#endif
