#pragma once
// The lines of one fixed byte range of a file, for the conversion by
// ranges: a range owns the lines that start in it, whole (the last one may
// end far past the range), so that the line rule over the ranges one after
// the other gives exactly the lines of the whole file. A line starts at 0,
// after an LF, and after a CR not followed by an LF; a CR LF split across
// two ranges is one line end, and a marker line is tested whole whatever
// range it ends in.

#include "range_input.h"

#include "core/data_lines.h"
#include "framework/base/counted_units.h"
#include "framework/base/lines/archive.h"

#include <string_view>

// The first offset at or after `at` where a line starts, looking for line
// ends before `limit` only; the file's size when there is none there.
spectrel::ByteOffset NextLineStart(RangeInput& input, ReadBuffer& buffer, spectrel::ByteOffset at,
                                   spectrel::ByteOffset limit);

// The lines [begin, end) a range owns, ready for an archive: `end` is the
// start of a line or the end of the file. An archive over these bytes
// alone would take their end for the end of the file, where a final CR
// ending an empty line gives no line: `emptyLastLine` says there is one.
struct OwnedLines {
    spectrel::ByteOffset begin;
    spectrel::ByteOffset end;
    bool emptyLastLine = false;

    bool IsEmpty() const { return begin >= end; }
};

// The lines owned by the range [begin, end) of `input`.
OwnedLines LinesOwnedBy(RangeInput& input, ReadBuffer& buffer, spectrel::ByteOffset begin, spectrel::ByteOffset end);

// What the count of a range finds: the lines before its first marker line
// (all of them when it has none) and the other lines after it.
struct RangeTally {
    bool marker = false;
    spectrel::LineCount beforeMarker;
    spectrel::LineCount afterMarker;

    // The data lines of the range, given whether the file's first marker
    // line comes before it.
    spectrel::LineCount DataLines(bool markerBefore) const
    {
        if (markerBefore)
            return beforeMarker + afterMarker;
        return marker ? afterMarker : spectrel::LineCount(0);
    }
};

// Counts the lines of a loading archive over a range's owned lines.
RangeTally CountRange(CArchive& ar, bool emptyLastLine);

// Calls `visit(piece, first, last)` with the pieces of the kept data
// lines of the archive over a range's owned lines, as ForEachNthDataPiece
// does; `state` holds the data lines to pass over before the next one kept
// and whether the first marker is behind, and is left as the range ends.
template <class Visit>
void ForEachKeptPiece(CArchive& ar, bool emptyLastLine, spectrel::LineCount every, Visit&& visit, DataLineState& state)
{
    ForEachNthDataPiece(ar, every, visit, state);
    if (!emptyLastLine || !state.afterMarker)
        return;
    if (state.skip > spectrel::LineCount(0)) {
        --state.skip;
        return;
    }
    visit(std::string_view(), true, true);
    state.skip = every - spectrel::LineCount(1);
}

// What ForEachKeptPiece leaves in `state.skip` after `dataLines` data
// lines, having started with `skip`.
spectrel::LineCount SkipAfter(spectrel::LineCount skip, spectrel::LineCount dataLines, spectrel::LineCount every);
