#include "data_lines.h"

#include "framework/base/exceptions.h"

void AppendDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room, DataLineState state)
{
    // The room is checked against the list's own count: the path run for
    // every line keeps no second counter in memory.
    const spectrel::LineCount full = lines.GetSize() + room;
    state.skip = spectrel::LineCount(0);
    ForEachNthDataLine(
        ar, spectrel::LineCount(1),
        [&lines, full](std::string_view line) {
            if (lines.GetSize() == full)
                throw CMemoryException();
            lines.Add(line);
        },
        state);
}

spectrel::LineCount CountDataLines(CArchive& ar, DataLineState state)
{
    // Numbered from so far away that no line is ever handed over: what is
    // left of the skip tells how many were passed.
    const spectrel::LineCount never(INT64_MAX);
    state.skip = never;
    state.stopAtMarker = false;
    ForEachNthDataPiece(
        ar, never, [](std::string_view, bool, bool) {}, state);
    return never - state.skip;
}

bool PassFirstMarker(CArchive& ar)
{
    DataLineState state;
    state.stopAtMarker = true;
    ForEachNthDataPiece(
        ar, spectrel::LineCount(1), [](std::string_view, bool, bool) {}, state);
    return state.afterMarker;
}
