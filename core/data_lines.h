#pragma once
// The load rule, shared by the document and the batch converter: every line
// after the first marker line that is not itself a marker line is a data
// line, taken unchanged. Lines before the first marker are dropped.

#include "archive.h"
#include "marker_line.h"

#include <string_view>

// Calls `visit(std::string_view line)` for each data line of a loading
// archive, in file order, until the input ends.
template <class Visit>
void ForEachDataLine(CArchive& ar, Visit&& visit)
{
    bool afterMarker = false;
    ar.ForEachLine([&](std::string_view line) {
        if (IsMarkerLine(line))
            afterMarker = true;
        else if (afterMarker)
            visit(line);
        return true;
    });
}
