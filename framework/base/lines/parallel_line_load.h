#pragma once
// The parallel reading of a regular file's lines: the file is split into
// chunks at line ends (line_end_split.h), several per thread so that the
// threads end together, and each chunk is read whole into memory at the
// chunk's own place there, a large block per read. The caller's rule finds
// the lines in place after each block, on the thread that read it.

#include "archive.h"
#include "framework/base/counted_units.h"
#include "positional_read.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace spectrel {

// How a parallel read goes.
struct ParallelLoad {
    std::size_t threads = 1;
    // A file is split into about `chunksPerThread` chunks per thread, none
    // smaller than smallestChunk unless the whole is, none larger than
    // largestChunk unless a line is.
    std::size_t chunksPerThread = 4;
    ByteCount smallestChunk {1 << 20};
    ByteCount largestChunk {ByteCount::Raw {1} << 30};
    // When not 0, the chunk size itself, whatever the threads: tests split
    // into chunks of a few bytes so that every case meets a chunk edge.
    ByteCount chunkBytes {0};
    // Chunks are read in blocks of this many bytes, and the header's
    // archive reads as many at a time.
    std::size_t bufferBytes = 1024 * 1024;
    // Smaller files are read by the sequential archive: threads would cost
    // more than they give.
    ByteCount smallestFile {4 << 20};

    // The threads of DefaultThreadCount (thread_count.h), the sizes above.
    static ParallelLoad ForMachine();

    // Whether a file of `size` bytes is read in parallel.
    bool Splits(ByteCount size) const { return threads > 1 && size >= smallestFile; }
};

// A file to read in parallel: how to read it, its size and its name.
struct FileSource {
    ReadAt read;
    ByteCount size;
    CString name;
};

// The regular file under a loading archive (over a LoadFile) of which
// nothing has been read yet; none for anything else (a FIFO, a device,
// bytes in memory).
std::optional<FileSource> RegularSourceOf(CArchive& ar);

// The chunk boundaries of the file for a parallel read (SplitAfterLineEnds),
// the first split at or after `firstSplit`.
std::vector<ByteOffset> ChunkBoundsOf(const FileSource& source, ByteOffset firstSplit, const ParallelLoad& how);

// Reads each chunk k, [bounds[k], bounds[k + 1]), into `into` at bounds[k]
// + k * kLineScanSlack, on up to `how.threads` threads, in blocks of
// how.bufferBytes, and after each block calls scan(k, begin, readEnd,
// ended): `begin` the chunk's first byte in memory, [begin, readEnd) its
// bytes read so far, `ended` whether that is the whole chunk (true on the
// chunk's last call, once only). `into` must hold InPlaceBytes(bounds). A
// failure of any chunk (a read error, a file that got shorter, one thrown
// by `scan`) is rethrown as it was thrown once every thread has stopped.
using BlockScan = std::function<void(std::size_t k, const char* begin, const char* readEnd, bool ended)>;
void ReadChunksInPlace(const FileSource& source, const std::vector<ByteOffset>& bounds, const ParallelLoad& how,
                       char* into, const BlockScan& scan);

// The memory the chunks take so: each chunk is followed by kLineScanSlack
// bytes of its own that no read fills, so that the scan of one chunk never
// reads bytes that another thread is writing.
std::size_t InPlaceBytes(const std::vector<ByteOffset>& bounds);

}  // namespace spectrel
