#include "data_lines.h"

#include "framework/base/exceptions.h"

void AppendDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room)
{
    ForEachDataLine(ar, [&lines, &room](std::string_view line) {
        if (room == spectrel::LineCount(0))
            throw CMemoryException();
        lines.Add(line);
        --room;
    });
}
