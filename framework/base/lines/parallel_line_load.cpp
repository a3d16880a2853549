/*
 * Reads a regular file in chunks on several threads into one block of memory. The source comes
 * from an archive's file, its bounds are set at line ends, and the bounds give both the memory
 * needed and each chunk's place in it. Sizing and reading must therefore use the same bounds.
 */
#include "parallel_line_load.h"

#include "chunk_runner.h"
#include "lf_line_scan.h"
#include "line_end_split.h"
#include "load_file.h"
#include "thread_count.h"

#include "framework/base/exceptions.h"

#include <algorithm>

namespace spectrel {

namespace {

// The nominal chunk size for a file of `size` bytes: `chunkBytes`, or
// about chunksPerThread chunks per thread.
ByteCount ChunkSizeFor(ByteCount size, const ParallelLoad& how)
{
    if (how.chunkBytes > ByteCount(0))
        return how.chunkBytes;
    const auto chunks = static_cast<ByteCount::Raw>(std::max<std::size_t>(how.threads, 1) *
                                                    std::max<std::size_t>(how.chunksPerThread, 1));
    // Rounded up: 1001 bytes in 4 chunks give 251 each. The smallest size is applied last, so it
    // wins over the largest.
    const ByteCount even((size.Get() + chunks - 1) / chunks);
    return std::max(how.smallestChunk, std::min(how.largestChunk, even));
}

// Where chunk k goes in memory (InPlaceBytes).
std::size_t InPlaceOffset(const std::vector<ByteOffset>& bounds, std::size_t k)
{
    // Leaves slack after each chunk for a scan to read into: with bounds 0, 100, 250, chunk 1
    // starts at 100 + 64 = 164.
    return static_cast<std::size_t>(bounds[k].Get()) + k * kLineScanSlack;
}

}  // namespace

ParallelLoad ParallelLoad::ForMachine()
{
    ParallelLoad how;
    how.threads = DefaultThreadCount();
    return how;
}

std::optional<FileSource> RegularSourceOf(CArchive& ar)
{
    // The chunks start at offset 0, so bytes already read through the archive would come a second
    // time.
    const auto* input = dynamic_cast<const LoadFile*>(ar.GetFile());
    if (!ar.IsLoading() || !input || !input->IsUntouched())
        return std::nullopt;
    const CFile& file = input->Source();
    if (!file.IsOpen() || !file.IsRegular())
        return std::nullopt;
    const auto size = static_cast<ByteCount::Raw>(file.GetLength());
    return FileSource {PreadFrom(file.Files(), file.m_hFile, file.GetFilePath()), ByteCount(size), file.GetFilePath()};
}

std::vector<ByteOffset> ChunkBoundsOf(const FileSource& source, ByteOffset firstSplit, const ParallelLoad& how)
{
    return SplitAfterLineEnds(source.read, source.size, firstSplit, ChunkSizeFor(source.size, how));
}

std::size_t InPlaceBytes(const std::vector<ByteOffset>& bounds)
{
    // The place of a chunk after the last, so the last has its slack too: bounds 0, 100, 250 need
    // 250 + 2 * 64 = 378 bytes.
    return InPlaceOffset(bounds, bounds.size() - 1);
}

void ReadChunksInPlace(const FileSource& source, const std::vector<ByteOffset>& bounds, const ParallelLoad& how,
                       char* into, const BlockScan& scan)
{
    // At least 1, since blocks of 0 bytes would never move done forward.
    const std::size_t block = std::max<std::size_t>(how.bufferBytes, 1);
    RunChunks(bounds.size() - 1, how.threads, [&](std::size_t k) {
        char* const begin = into + InPlaceOffset(bounds, k);
        const auto size = static_cast<std::size_t>((bounds[k + 1] - bounds[k]).Get());
        std::size_t done = 0;
        // The body runs once even for an empty file, whose bounds 0, 0 make one chunk of size 0.
        do {
            const std::size_t wanted = std::min(block, size - done);
            const std::size_t n =
                source.read(begin + done, wanted, bounds[k] + ByteCount(static_cast<ByteCount::Raw>(done)));
            if (n != wanted)
                throw CFileException(CFileException::endOfFile, 0, source.name);  // the file got shorter
            done += n;
            // The scan gets all of the chunk read so far, not just the new block, and may run for
            // several chunks at once.
            scan(k, begin, begin + done, done == size);
        } while (done < size);
    });
}

}  // namespace spectrel
