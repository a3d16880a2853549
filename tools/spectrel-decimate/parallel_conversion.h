#pragma once
// Converting one large regular file on several threads: the file is split
// after line ends into chunks of about 2 MiB; each chunk first counts its data
// lines by the fast count, so that it knows from the chunks before it which
// of its own lines are every N-th; then it converts them into a buffer of
// its own, and the buffers are written in file order. The output is byte
// for byte what StoreEveryNthDataLine writes for the whole file, and the
// memory taken is a few buffers per thread, never the file.

#include "framework/base/files/cfile.h"
#include "framework/base/counted_units.h"
#include "framework/base/lines/parallel_line_load.h"

#include <cstddef>

struct ChunkedConversion {
    std::size_t threads = 1;
    spectrel::ByteCount chunkBytes {256 << 10};
    // Each chunk is read once into memory and both passes read it there. A
    // file with a chunk larger than this (a long line) is converted on one
    // thread, streaming, so that memory stays bounded whatever the lines.
    spectrel::ByteCount heldChunkBytes {4 << 20};
    std::size_t bufferBytes = 64 * 1024;  // of each chunk's archives
    spectrel::ByteCount smallestFile {16 << 20};

    // Whether a file of `size` bytes is converted in chunks.
    bool Splits(spectrel::ByteCount size) const { return threads > 1 && size >= smallestFile; }
};

// Writes to `output` the kept data lines of `source` (keepEvery at least
// 1). A failure of any chunk (a read or write error, no memory) is thrown as
// it was; what was written before it stays written, as in the sequential
// conversion.
void ConvertInChunks(const spectrel::FileSource& source, CFile& output, int keepEvery, const ChunkedConversion& how);
