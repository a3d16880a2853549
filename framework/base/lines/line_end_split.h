#pragma once
// Where a file splits into chunks that can be read apart: right after an
// LF. An LF always ends a line (alone, or as the end of CR LF), so a chunk
// that starts there starts a line, and the line rule gives over the chunks,
// one after the other, exactly the lines it gives over the whole file.

#include "framework/base/counted_units.h"
#include "positional_read.h"

#include <vector>

namespace spectrel {

// The chunk boundaries of the bytes [0, size): 0, then for each k from 1 up
// the offset right after the first LF at or after max(firstSplit,
// k * chunkBytes) (skipped when an earlier chunk reaches past it), then
// `size`. A line longer than a chunk stays in one chunk; a file without an
// LF after `firstSplit` is one chunk. `chunkBytes` must be at least 1.
std::vector<ByteOffset> SplitAfterLineEnds(const ReadAt& read, ByteCount size, ByteOffset firstSplit,
                                           ByteCount chunkBytes);

}  // namespace spectrel
