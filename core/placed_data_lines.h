#pragma once
// The load rule over bytes read whole into memory: the data lines of a
// chunk found where they lie, as CStringArray::PlacedLines, rather than
// copied one by one. The chunk may arrive a block at a time: each Scan
// takes the lines that end in what has arrived.

#include "framework/base/cstringarray.h"

#include <cstddef>

class PlacedDataLines {
public:
    // A chunk whose bytes start at `begin` (the start of a line), with
    // kLineScanSlack readable bytes after whatever has arrived; `afterMarker`
    // when the chunk lies after the file's first marker line.
    PlacedDataLines(const char* begin, bool afterMarker);

    // Takes the lines that end before `readEnd`, or, when `ended`, every
    // line up to it (the end of the input). Throws CMemoryException when a
    // line starts further than 4 GiB into the chunk.
    void Scan(const char* readEnd, bool ended);

    // The data lines found, for the list to adopt.
    CStringArray::PlacedLines Take();

private:
    // The line [p, end) the fast scan leaves, by the rule.
    void TakeLine(const char* p, const char* end);
    void NoteGroupStart(const char* p);

    const char* m_begin;
    const char* m_next;  // the start of the first line not yet taken
    bool m_afterMarker;
    std::size_t m_skip = 0;  // data lines until the next group start
    CStringArray::PlacedLines m_lines;
};
