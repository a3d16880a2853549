#pragma once
// The load rule, shared by the document and the batch converter: every line
// after the first marker line that is not itself a marker line is a data
// line, taken unchanged. Lines before the first marker are dropped.
//
// Which call to use:
//  - keep the data lines (the document's load): LoadDataLines
//    (parallel_data_lines.h), which reads a big regular file in place in
//    parallel (AppendDataLinesInParallel) and anything else through
//    AppendDataLines below;
//  - convert (keep every N-th data line and write it): StoreEveryNthDataLine
//    (store_rule.h), streaming through ForEachNthDataPiece below;
//  - count the data lines: CountDataLines; find where they begin:
//    PassFirstMarker;
//  - look at each data line whole (the plot tool): ForEachDataLine or
//    ForEachNthDataLine.
// Every one of them is the same rule: ForEachNthDataPiece.

#include "framework/base/lines/archive_lines.h"
#include "framework/base/cstringarray.h"
#include "marker_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a scan of the load rule stands between lines: whether the first
// marker line is behind it, and how many data lines it passes over before
// the next one it hands over. A scan may start anywhere a line starts once
// the state of the lines before that point is known: a part of a file after
// its first marker line scans with `afterMarker` set.
struct DataLineState {
    bool afterMarker = false;
    spectrel::LineCount skip;  // data lines to pass over before the next visit
    // Ends the scan right after the first marker line, or at once when the
    // marker is already behind it.
    bool stopAtMarker = false;
};

// Calls `visit(std::string_view piece, bool first, bool last)` with the
// pieces of the data lines 0, N, 2N, ... of a loading archive (N =
// `every`, at least 1), in file order, until the input ends; pieces as
// ArchiveLines::ForEachLinePiece hands them over. The numbering starts
// after `state.skip` data lines; `state` is left as the scan ends. Lines
// that need not be looked at are passed over by counting: only a line that
// begins like a marker line may be one. Of a line read piece by piece
// nothing but its first bytes is held (for the marker test), so memory
// stays within the archive's buffer whatever the line length.
template <class Visit>
void ForEachNthDataPiece(CArchive& ar, spectrel::LineCount every, Visit&& visit, DataLineState& state)
{
    using spectrel::LineCount;
    spectrel::ArchiveLines reader(ar);
    // A call of its own, as the scan's batches are, with the visitor in a
    // register: inlined into the passing, the loop over them is slower.
    const spectrel::ArchiveLines::LineTaker taker {
        every, [&visit](const ScannedLine* lines, std::size_t count) __attribute__((noinline)) {Visit& visitor = visit;
    for (const ScannedLine* line = lines; line != lines + count; ++line)
        visitor(std::string_view(line->begin, line->length), true, true);
}
}
;
bool& afterMarker = state.afterMarker;
LineCount& skip = state.skip;
MarkerHead head;
enum class Fate { open, marker, dropped, kept };
Fate fate = Fate::open;
// Decides the fate of the line whose start `head` holds (or `start`,
// when the line's first piece shows it): called once per line.
auto decide = [&](std::string_view start) {
    if (IsMarkerLine(start)) {
        afterMarker = true;
        return Fate::marker;
    }
    if (!afterMarker)
        return Fate::dropped;
    if (skip > LineCount(0)) {
        --skip;
        return Fate::dropped;
    }
    skip = every - LineCount(1);
    return Fate::kept;
};
for (;;) {
    if (afterMarker && state.stopAtMarker)
        return;
    if (!afterMarker)
        reader.SkipLines(LineCount(INT64_MAX), kMarkerFirstByte);
    else
        reader.PassLines(skip, kMarkerFirstByte, taker);
    // The lines that the passing leaves, one by one.
    const bool more = reader.ForEachLinePiece([&](std::string_view piece, bool first, bool last) {
        if (first && (last || piece.size() >= kMarkerStart.size())) [[likely]] {
            fate = decide(piece);
            if (fate == Fate::kept)
                visit(piece, true, last);
        } else if (first || fate == Fate::open) {
            // The line starts near the end of a fill: its first bytes
            // are gathered until the marker test can answer.
            if (first)
                head.Clear();
            const std::string_view rest = piece.substr(head.Take(piece));
            if (head.IsFull() || last) {
                fate = decide(head.View());
                if (fate == Fate::kept) {
                    visit(head.View(), true, false);
                    visit(rest, false, last);
                }
            } else {
                fate = Fate::open;
            }
        } else if (fate == Fate::kept) {
            visit(piece, false, last);
        }
        // Marker lines follow one another here; any other line ends the
        // turn, and the passing goes on.
        return fate == Fate::marker && !state.stopAtMarker;
    });
    if (!more)
        return;
}
}

// The same from the start of a file.
template <class Visit>
void ForEachNthDataPiece(CArchive& ar, spectrel::LineCount every, Visit&& visit)
{
    DataLineState state;
    ForEachNthDataPiece(ar, every, visit, state);
}

// Calls `visit(std::string_view line)` for the data lines 0, N, 2N, ... as
// ForEachNthDataPiece finds them, each line whole.
template <class Visit>
void ForEachNthDataLine(CArchive& ar, spectrel::LineCount keepEvery, Visit&& visit, DataLineState& state)
{
    spectrel::ArchiveLines reader(ar);
    ForEachNthDataPiece(
        ar, keepEvery,
        [&reader, &visit](std::string_view piece, bool first, bool last) {
            std::string_view line;
            if (reader.JoinPiece(piece, first, last, line))
                visit(line);
        },
        state);
}

template <class Visit>
void ForEachNthDataLine(CArchive& ar, spectrel::LineCount keepEvery, Visit&& visit)
{
    DataLineState state;
    ForEachNthDataLine(ar, keepEvery, visit, state);
}

// Calls `visit(std::string_view line)` for each data line, in file order.
template <class Visit>
void ForEachDataLine(CArchive& ar, Visit&& visit)
{
    ForEachNthDataLine(ar, spectrel::LineCount(1), visit);
}

// Appends each data line of the loading archive to `lines`, in file order,
// at most `room` of them: a further data line fails with CMemoryException,
// as a file that does not fit in memory does. The lines added before a
// failure stay in `lines`. `state` says whether the archive starts after
// the first marker line.
void AppendDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room, DataLineState state = {});

// The number of data lines the archive holds from where it stands, by the
// fast count; `state` as for ForEachNthDataPiece (its skip is not used).
spectrel::LineCount CountDataLines(CArchive& ar, DataLineState state = {});

// Reads the archive up to the end of its first marker line; answers
// whether there is one.
bool PassFirstMarker(CArchive& ar);
