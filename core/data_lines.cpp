#include "data_lines.h"

#include "framework/base/exceptions.h"

void AppendDataLines(CArchive& ar, CStringArray& lines, CStringArray::Index room)
{
    ForEachDataLine(ar, [&lines, &room](std::string_view line) {
        if (room == 0)
            throw CMemoryException();
        lines.Add(line);
        --room;
    });
}
