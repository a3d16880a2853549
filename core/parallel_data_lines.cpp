#include "parallel_data_lines.h"

#include "data_lines.h"
#include "placed_data_lines.h"

#include "framework/base/exceptions.h"
#include "framework/base/lines/chunk_runner.h"

#include <optional>
#include <vector>

std::optional<spectrel::ByteOffset> FirstSplitOf(const spectrel::FileSource& source, std::size_t bufferBytes)
{
    spectrel::RangeFile header(source.read, spectrel::ByteOffset(0), spectrel::ByteOffset::End(source.size),
                               source.name);
    CArchive ar(&header, CArchive::load, bufferBytes);
    // The archive has read past the marker line's start when it has passed
    // the line: any split from there on leaves the line in the first chunk.
    if (!PassFirstMarker(ar))
        return std::nullopt;
    return header.Position();
}

void AppendDataLinesInParallel(const spectrel::FileSource& source, CStringArray& lines, spectrel::LineCount room,
                               const spectrel::ParallelLoad& how)
{
    const std::optional<spectrel::ByteOffset> firstSplit = FirstSplitOf(source, how.bufferBytes);
    if (!firstSplit)
        return;
    const std::vector<spectrel::ByteOffset> bounds = spectrel::ChunkBoundsOf(source, *firstSplit, how);
    // The file's bytes go whole into the loaded list's memory, each chunk
    // at its own place, and its data lines are found there.
    CStringArray loaded(lines.GetBudget());
    char* const bytes = loaded.MapBytes(spectrel::InPlaceBytes(bounds));
    std::vector<std::optional<PlacedDataLines>> chunks(bounds.size() - 1);
    spectrel::ReadChunksInPlace(source, bounds, how, bytes,
                                [&chunks](std::size_t k, const char* begin, const char* readEnd, bool ended) {
                                    if (!chunks[k])
                                        chunks[k].emplace(begin, k > 0);
                                    chunks[k]->Scan(readEnd, ended);
                                });
    std::vector<CStringArray::PlacedLines> placed;
    placed.reserve(chunks.size());
    std::vector<CStringArray::Index> firsts;
    CStringArray::Index next = CStringArray::Index::End(lines.GetSize());
    for (std::optional<PlacedDataLines>& chunk : chunks) {
        placed.push_back(chunk->Take());
        firsts.push_back(next);
        next += placed.back().count;
    }
    if (next - CStringArray::Index::End(lines.GetSize()) > room)
        throw CMemoryException();
    // Groups that begin at multiples of their size wherever a chunk begins:
    // the store's usual steps find each line at its group's start.
    spectrel::RunChunks(placed.size(), how.threads,
                        [&](std::size_t k) { CStringArray::AlignGroups(placed[k], firsts[k]); });
    for (CStringArray::PlacedLines& chunk : placed)
        loaded.AppendPlaced(std::move(chunk));
    lines.Append(std::move(loaded));
}

void LoadDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room, const spectrel::ParallelLoad& how)
{
    if (const std::optional<spectrel::FileSource> source = spectrel::RegularSourceOf(ar);
        source && how.Splits(source->size)) {
        AppendDataLinesInParallel(*source, lines, room, how);
        return;
    }
    AppendDataLines(ar, lines, room);
}
