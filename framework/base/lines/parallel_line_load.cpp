#include "parallel_line_load.h"

#include "chunk_runner.h"
#include "line_end_split.h"
#include "load_file.h"
#include "thread_count.h"

#include <algorithm>

namespace spectrel {

ParallelLoad ParallelLoad::ForMachine()
{
    ParallelLoad how;
    how.threads = DefaultThreadCount();
    return how;
}

std::optional<FileSource> RegularSourceOf(CArchive& ar)
{
    const auto* input = dynamic_cast<const LoadFile*>(ar.GetFile());
    if (!ar.IsLoading() || !input || !input->IsUntouched())
        return std::nullopt;
    const CFile& file = input->Source();
    if (!file.IsOpen() || !file.IsRegular())
        return std::nullopt;
    const auto size = static_cast<ByteCount::Raw>(file.GetLength());
    return FileSource {PreadFrom(file.Files(), file.m_hFile, file.GetFilePath()), ByteCount(size), file.GetFilePath()};
}

ByteCount ChunkSizeFor(ByteCount size, const ParallelLoad& how)
{
    if (how.chunkBytes > ByteCount(0))
        return how.chunkBytes;
    const auto threads = static_cast<ByteCount::Raw>(std::max<std::size_t>(how.threads, 1));
    return std::max(how.smallestChunk, ByteCount((size.Get() + threads - 1) / threads));
}

std::vector<CStringArray> ReadChunksInParallel(const FileSource& source, ByteOffset firstSplit, const ParallelLoad& how,
                                               const ChunkScan& scan, MemoryBudget& budget)
{
    const std::vector<ByteOffset> bounds =
        SplitAfterLineEnds(source.read, source.size, firstSplit, ChunkSizeFor(source.size, how));
    const std::size_t count = bounds.size() - 1;
    std::vector<CStringArray> lists;
    lists.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        lists.emplace_back(budget);
    RunChunks(count, how.threads, [&](std::size_t k) {
        RangeFile chunk(source.read, bounds[k], bounds[k + 1], source.name);
        CArchive ar(&chunk, CArchive::load, how.bufferBytes, budget);
        scan(ar, k, lists[k]);
    });
    return lists;
}

}  // namespace spectrel
