#pragma once
// Passing over lines by counting them, many at a time, where the line rule
// is at its simplest: in bytes without a lone CR, every LF ends a line (a
// CR right before it belonging to that line end). The reader (archive.h)
// takes every other case itself. Which build of the scan runs is
// lf_line_scanner.h's to say.
//
// Free of inline functions: it is included by translation units built for
// different instruction sets.

#include <cstddef>

// The bytes after a scanned range that the scan may read (and ignores).
constexpr std::size_t kLineScanSlack = 64;

// A line found by the scan: its bytes in the scanned range.
struct ScannedLine {
    const char* begin;
    std::size_t length;
};

// The state of a scan: `skip` lines are passed over; then, when `every` is
// not 0, the next line is noted in `taken` and skip starts again at
// every - 1; when it is 0 the scan stops there.
struct LineScan {
    static constexpr std::size_t kRoom = 128;  // the size of `taken`

    std::size_t skip;
    std::size_t every;
    ScannedLine* taken;
    std::size_t takenCount;
};

// Scans the lines that start at `p` (the start of a line) and end with an
// LF or CR LF before `end`, as `scan` says. It ends before the first CR
// not followed by an LF inside the range and before the first `stop` byte,
// since the line holding it is the reader's to take, before a line that
// does not end inside the range, and when `taken` is nearly full.
// Answers where it ended: the start of the first line it did not deal
// with. [end, end + kLineScanSlack) must be readable.
const char* ScanLfLines(const char* p, const char* end, char stop, LineScan& scan);
