#pragma once
// Converting one large regular file on several threads, by fixed byte
// ranges: no search for split points first. Each range owns the lines that
// start in it (range_lines.h); its thread counts them, learns from the
// ranges before it (summed in file order) which of its data lines are
// every N-th, and converts them into an output of its own while the bytes
// are still in its cache; the outputs are written in file order. The
// output is byte for byte what StoreEveryNthDataLine writes for the whole
// file, and the memory taken is a few ranges per thread, never the file.

#include "range_input.h"

#include "framework/base/files/cfile.h"
#include "framework/base/counted_units.h"
#include "framework/base/lines/parallel_line_load.h"

#include <cstddef>
#include <functional>

struct ChunkedConversion {
    std::size_t threads = 1;
    // The size of the byte ranges.
    spectrel::ByteCount chunkBytes {512 << 10};
    // What holds the bytes of written ranges (mapped pages) is given back
    // in batches of this many bytes.
    spectrel::ByteCount releasedBytes {8 << 20};
    // A range whose lines span more than this (a long line) is read by
    // position through an archive of `bufferBytes`, rather than held.
    spectrel::ByteCount heldChunkBytes {4 << 20};
    std::size_t bufferBytes = 64 * 1024;
    // A range's output beyond this is written in its turn as it comes,
    // rather than held until then.
    std::size_t heldOutputBytes = 4 << 20;
    spectrel::ByteCount smallestFile {16 << 20};
    // Called with k when range k is counted, before its output is made
    // (tests change the file there).
    std::function<void(std::size_t)> afterCount;

    // Whether a file of `size` bytes is converted in chunks.
    bool Splits(spectrel::ByteCount size) const { return threads > 1 && size >= smallestFile; }
};

// Writes to `output` the kept data lines of `input` (keepEvery at least
// 1). A failure of any range (a read or write error, no memory, the input
// changed: InputChangedException) is thrown as it was; what was written
// before it stays written, as in the sequential conversion.
void ConvertInChunks(RangeInput& input, CFile& output, int keepEvery, const ChunkedConversion& how);

// The same for a file read with `source.read`.
void ConvertInChunks(const spectrel::FileSource& source, CFile& output, int keepEvery, const ChunkedConversion& how);
