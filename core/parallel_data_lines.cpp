#include "parallel_data_lines.h"

#include "data_lines.h"

#include "framework/base/exceptions.h"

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
    std::vector<CStringArray> chunks = spectrel::ReadChunksInParallel(
        source, *firstSplit, how,
        [room](CArchive& chunk, std::size_t k, CStringArray& chunkLines) {
            DataLineState state;
            state.afterMarker = k > 0;
            AppendDataLines(chunk, chunkLines, room, state);
        },
        lines.GetBudget());
    spectrel::LineCount total;
    for (const CStringArray& chunk : chunks)
        total += chunk.GetSize();
    if (total > room)
        throw CMemoryException();
    CStringArray joined(lines.GetBudget());
    for (CStringArray& chunk : chunks)
        joined.Append(std::move(chunk));
    lines.Append(std::move(joined));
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
