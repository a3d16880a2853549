#pragma once
// The rows of an image of vertical runs of pixels, set one at a time: each
// pixel the colour of the last layer whose run in its column holds its
// row, else the background, or else left as it is (runs set over what the
// row holds). Several columns a step, by the widest vectors the processor
// has (chosen once, at run time).

#include <cstddef>
#include <cstdint>

// One colour's runs: each column's first and last row (first > last: none).
struct RowRuns {
    const std::int32_t* first;
    const std::int32_t* last;
    std::uint32_t pixel;
};

using SetRowFunction = void (*)(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount,
                                std::size_t columns, int row, std::uint32_t background);
using SetRunsOverRowFunction = void (*)(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount,
                                        std::size_t columns, int row);

// SSE2 on x86-64 (four columns a step), else one column at a time.
void SetRowPortable(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns, int row,
                    std::uint32_t background);
void SetRunsOverRowPortable(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns,
                            int row);
#if defined(SPECTREL_HAVE_AVX2_ROWS)
// Eight columns a step; only where the processor has AVX2.
void SetRowAvx2(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns, int row,
                std::uint32_t background);
void SetRunsOverRowAvx2(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns,
                        int row);
#endif

// The quickest of the above that this processor runs.
SetRowFunction RowSetter();
SetRunsOverRowFunction RunsOverRowSetter();

// The pixel at column `c` of `row`, one column at a time.
inline std::uint32_t RunPixel(const RowRuns* layers, std::size_t layerCount, std::size_t c, int row,
                              std::uint32_t background)
{
    std::uint32_t set = background;
    for (std::size_t k = 0; k < layerCount; ++k)
        if (layers[k].first[c] <= row && row <= layers[k].last[c])
            set = layers[k].pixel;
    return set;
}
