#include "data_lines.h"

#include "framework/base/exceptions.h"

void AppendDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room)
{
    // The room is checked against the list's own count: the path run for
    // every line keeps no second counter in memory.
    const spectrel::LineCount full = lines.GetSize() + room;
    ForEachDataLine(ar, [&lines, full](std::string_view line) {
        if (lines.GetSize() == full)
            throw CMemoryException();
        lines.Add(line);
    });
}
