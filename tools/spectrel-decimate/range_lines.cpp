#include "range_lines.h"

#include "core/marker_line.h"
#include "framework/base/lines/archive_lines.h"
#include "framework/base/lines/line_end_scan.h"

#include <algorithm>
#include <cstdint>

namespace {

using spectrel::ByteCount;
using spectrel::ByteOffset;
using spectrel::LineCount;

// Read at a time while looking for a line start.
constexpr std::size_t kWindow = 4096;

}  // namespace

ByteOffset NextLineStart(RangeInput& input, ReadBuffer& buffer, ByteOffset at, ByteOffset limit)
{
    const ByteOffset size = ByteOffset::End(input.Size());
    if (at == ByteOffset(0))
        return at;
    // The byte before `at` may be the line end that makes it a start.
    for (ByteOffset from = at - ByteCount(1); from < std::min(limit, size);) {
        const std::string_view bytes = input.Bytes(from, kWindow, buffer);
        const char* end = bytes.data() + bytes.size();
        const char* lineEnd = FindLineEnd(bytes.data(), end);
        if (lineEnd == end) {
            from += ByteCount(static_cast<ByteCount::Raw>(bytes.size()));
            continue;
        }
        const ByteOffset found = from + ByteCount(lineEnd - bytes.data());
        const ByteOffset after = found + ByteCount(1);
        if (*lineEnd == '\n' || after == size)
            return after;
        // A CR: the line starts after the LF that follows it, if one does.
        const char next = lineEnd + 1 < end ? lineEnd[1] : input.Bytes(after, 1, buffer).front();
        return next == '\n' ? after + ByteCount(1) : after;
    }
    return size;
}

OwnedLines LinesOwnedBy(RangeInput& input, ReadBuffer& buffer, ByteOffset begin, ByteOffset end)
{
    OwnedLines owned;
    owned.begin = NextLineStart(input, buffer, begin, end);
    if (owned.begin >= end)
        return owned;  // a line from an earlier range goes on over this one
    const ByteOffset size = ByteOffset::End(input.Size());
    owned.end = NextLineStart(input, buffer, end, size);
    if (owned.end < size) {
        // The last owned line is empty and ends with a lone CR when the
        // bytes end with a CR that starts a line.
        const ByteOffset cr = owned.end - ByteCount(1);
        const ByteOffset from = std::max(owned.begin, cr - ByteCount(1));
        const std::string_view last = input.Bytes(from, static_cast<std::size_t>((owned.end - from).Get()), buffer);
        owned.emptyLastLine =
            last.back() == '\r' && (cr == owned.begin || last.front() == '\n' || last.front() == '\r');
    }
    return owned;
}

RangeTally CountRange(CArchive& ar, bool emptyLastLine)
{
    spectrel::ArchiveLines reader(ar);
    RangeTally tally;
    LineCount* counted = &tally.beforeMarker;
    for (;;) {
        *counted += reader.SkipLines(LineCount(INT64_MAX), kMarkerFirstByte);
        // The next line begins with the marker's first byte (or holds a CR,
        // or none is left): looked at whole.
        MarkerHead head;
        bool found = false;
        bool marker = false;
        const bool more = reader.ForEachLinePiece([&](std::string_view piece, bool first, bool last) {
            if (first)
                head.Clear();
            head.Take(piece);
            if (last) {
                found = true;
                marker = IsMarkerLine(head.View());
            }
            return false;
        });
        if (found) {
            if (marker && !tally.marker) {
                tally.marker = true;
                counted = &tally.afterMarker;
            } else if (!marker) {
                ++*counted;
            }
        }
        if (!more)
            break;
    }
    if (emptyLastLine)
        ++*counted;
    return tally;
}

LineCount SkipAfter(LineCount skip, LineCount dataLines, LineCount every)
{
    if (dataLines <= skip)
        return skip - dataLines;
    const LineCount::Raw afterFirstKept = (dataLines - skip - LineCount(1)).Get();
    return every - LineCount(1) - LineCount(afterFirstKept % every.Get());
}
