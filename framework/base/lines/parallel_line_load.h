#pragma once
// The parallel reading of a regular file's lines: the file is split into
// chunks at line ends (line_end_split.h), each chunk is read with its own
// archive on a thread of its own into a list of its own, and the lists come
// back in file order, to be joined without copying (CStringArray::Append).
// What lines a chunk gives is the caller's rule, run on the chunk's archive:
// the same rule code as the sequential read.

#include "archive.h"
#include "framework/base/counted_units.h"
#include "framework/base/cstringarray.h"
#include "positional_read.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace spectrel {

// How a parallel read goes.
struct ParallelLoad {
    std::size_t threads = 1;
    // A file is split into about `threads` chunks, none smaller than this
    // unless the whole is.
    ByteCount smallestChunk {1 << 20};
    // When not 0, the chunk size itself, whatever the threads: tests split
    // into chunks of a few bytes so that every case meets a chunk edge.
    ByteCount chunkBytes {0};
    // Each chunk's archive reads blocks of this many bytes.
    std::size_t bufferBytes = 256 * 1024;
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

// Calls scan(chunk, k, lines) for each chunk k of the file, the chunks split
// after line ends with the first split at or after `firstSplit`; `chunk` is
// a loading archive over exactly that chunk, `lines` the chunk's own list.
// Answers the lists in file order; they and the chunks' archives take their
// memory from `budget`. A failure of any chunk (a read error, no memory) is
// rethrown as it was thrown, with nothing kept.
using ChunkScan = std::function<void(CArchive& chunk, std::size_t k, CStringArray& lines)>;
std::vector<CStringArray> ReadChunksInParallel(const FileSource& source, ByteOffset firstSplit, const ParallelLoad& how,
                                               const ChunkScan& scan, MemoryBudget& budget);

// The nominal chunk size for a file of `size` bytes: `chunkBytes`, or
// about one chunk per thread.
ByteCount ChunkSizeFor(ByteCount size, const ParallelLoad& how);

}  // namespace spectrel
