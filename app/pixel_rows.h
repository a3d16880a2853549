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

// What follows is compiled into each file that uses it with that file's
// instruction set (AVX2 for one), so it has no linkage outside the file: a
// single copy shared by all could be the AVX2 one.
namespace {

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

// A row set by one build's vector steps (`Steps::template Run<Layers,
// Keep>`, the loop over layers unrolled for one and two, answering the
// column where the steps ended), then the columns after them one at a
// time: over the background, or (`Keep`) over the pixels as they are.
template <class Steps, bool Keep>
void SetRowBy(std::uint32_t* pixels, const RowRuns* layers, std::size_t layerCount, std::size_t columns, int row,
              std::uint32_t background)
{
    std::size_t c = layerCount == 1 ? Steps::template Run<1, Keep>(pixels, layers, layerCount, columns, row, background)
                    : layerCount == 2
                        ? Steps::template Run<2, Keep>(pixels, layers, layerCount, columns, row, background)
                        : Steps::template Run<0, Keep>(pixels, layers, layerCount, columns, row, background);
    for (; c < columns; ++c)
        pixels[c] = RunPixel(layers, layerCount, c, row, Keep ? pixels[c] : background);
}

}  // namespace
