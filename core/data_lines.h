#pragma once
// The load rule, shared by the document and the batch converter: every line
// after the first marker line that is not itself a marker line is a data
// line, taken unchanged. Lines before the first marker are dropped.

#include "archive.h"
#include "marker_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

// Calls `visit(std::string_view line)` for the data lines 0, N, 2N, ... of
// a loading archive (N = `keepEvery`, at least 1), in file order, until the
// input ends. Lines that need not be looked at are passed over by counting:
// only a line that begins like a marker line may be one.
template <class Visit>
void ForEachNthDataLine(CArchive& ar, int keepEvery, Visit&& visit)
{
    const auto every = static_cast<std::size_t>(keepEvery);
    using Visitor = std::remove_reference_t<Visit>;
    const CArchive::LineTaker taker {every,
                                     [](void* context, const ScannedLine* lines, std::size_t count) {
                                         auto& visitor = *static_cast<Visitor*>(context);
                                         for (std::size_t i = 0; i < count; ++i)
                                             visitor(std::string_view(lines[i].begin, lines[i].length));
                                     },
                                     &visit};
    bool afterMarker = false;
    std::size_t skip = 0;  // data lines to pass over before the next visit
    for (;;) {
        if (!afterMarker)
            ar.SkipLines(SIZE_MAX, kMarkerFirstByte);
        else
            ar.PassLines(skip, kMarkerFirstByte, &taker);
        // The lines that the passing leaves, one by one.
        const bool more = ar.ForEachLine([&](std::string_view line) {
            if (IsMarkerLine(line)) {
                afterMarker = true;
                return true;
            }
            if (!afterMarker)
                return false;
            if (skip > 0) {
                --skip;
                return false;
            }
            visit(line);
            skip = every - 1;
            return false;
        });
        if (!more)
            return;
    }
}

// Calls `visit(std::string_view line)` for each data line, in file order.
template <class Visit>
void ForEachDataLine(CArchive& ar, Visit&& visit)
{
    ForEachNthDataLine(ar, 1, visit);
}
