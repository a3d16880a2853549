#pragma once
// The load rule over a regular file read in parallel: the same data lines
// as AppendDataLines over a sequential archive, for every file. The file is
// read up to the end of its first marker line, then split after line ends
// from there on; the first chunk (from the file's start) takes the whole
// rule, every later chunk starts after the marker line. Each chunk is read
// whole into the list's memory and its data lines are found where they lie
// (placed_data_lines.h): the list holds the file's bytes and one offset per
// CStringArray::kGroupLines lines.

#include "framework/base/lines/archive.h"
#include "framework/base/cstringarray.h"
#include "framework/base/lines/parallel_line_load.h"

// Appends the data lines of `source` to `lines`, in file order, at most
// `room` of them (more fail with CMemoryException). A failure of any part
// of the file (a read error with its cause, no memory) is thrown with
// `lines` left as it was.
void AppendDataLinesInParallel(const spectrel::FileSource& source, CStringArray& lines, spectrel::LineCount room,
                               const spectrel::ParallelLoad& how);

// The document's load: in parallel when the archive reads a regular file
// that `how` splits, else AppendDataLines on the archive.
void LoadDataLines(CArchive& ar, CStringArray& lines, spectrel::LineCount room, const spectrel::ParallelLoad& how);

// The offset at which a parallel reading of `source` may split first: past
// the start of the first marker line. None when the file has no marker
// line (and so no data line).
std::optional<spectrel::ByteOffset> FirstSplitOf(const spectrel::FileSource& source, std::size_t bufferBytes);
