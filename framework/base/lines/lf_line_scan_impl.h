#pragma once
// ScanLfLines (lf_line_scan.h) over 64-byte chunks, for any way of marking
// the LF, CR and stop bytes of a chunk. Included by the translation units
// that build it for one instruction set each, so nothing in it is shared
// between them: it lives in an unnamed namespace and uses compiler builtins
// rather than library functions.

#include "lf_line_scan.h"

#include <cstdint>

using ScanLfLinesFunction = const char* (*)(const char* p, const char* end, char stop, LineScan& scan);

extern const ScanLfLinesFunction kScanLfLinesPortable;  // for any processor
#if defined(SPECTREL_HAVE_AVX2_SCAN)
extern const ScanLfLinesFunction kScanLfLinesAvx2;  // for processors with AVX2
#endif

// The one ScanLfLines calls: chosen at start-up, switched by tests
// (lf_line_scanner.h).
extern ScanLfLinesFunction g_scanLfLines;

namespace lf_line_scan {
namespace {  // a copy of its own in each translation unit

// One bit per byte of a 64-byte chunk: LF, and CR or the stop byte.
struct ChunkMasks {
    std::uint64_t lf;
    std::uint64_t special;
};

inline std::uint64_t BitsOf(const char* p, char byte)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= std::uint64_t {p[i] == byte} << i;
    return bits;
}

inline std::uint64_t ValidBits(std::ptrdiff_t left)
{
    return left < 64 ? (std::uint64_t {1} << left) - 1 : ~std::uint64_t {0};
}

// `Masks::Of(p, stop)` gives the ChunkMasks of the 64 bytes at p, and
// `Masks::Cr(p)` marks their CRs.
template <class Masks>
const char* Scan(const char* p, const char* end, char stop, LineScan& scan)
{
    std::size_t skip = scan.skip;
    const std::size_t taking = scan.every != 0 ? 1 : 0;
    std::size_t taken = scan.takenCount;
    const char* lineStart = p;      // the start of the first line not dealt with,
    const char* lfChunk = nullptr;  // unless this chunk's last LF (in lfBits)
    std::uint64_t lfBits = 0;       // ends a line passed over after it
    const char* chunk = p;
    for (; chunk < end; chunk += 64) {
        const ChunkMasks masks = Masks::Of(chunk, stop);
        const std::uint64_t valid = ValidBits(end - chunk);
        std::uint64_t lf = masks.lf & valid;
        std::uint64_t special = masks.special & valid;
        if (special != 0) {
            // A CR right before an LF is part of that line end.
            const bool lfFollows = end - chunk > 64 && chunk[64] == '\n';
            special &= ~(Masks::Cr(chunk) & (lf >> 1 | std::uint64_t {lfFollows} << 63));
            if (special != 0)
                lf &= (special & (~special + 1)) - 1;  // only the LFs before it
        }
        auto found = static_cast<std::size_t>(__builtin_popcountll(lf));
        if (found < skip + taking) {
            // The common case: every line ending here is passed over.
            skip -= found;
            if (lf != 0) {
                lfChunk = chunk;
                lfBits = lf;
            }
        } else {
            if (lfChunk) {
                lineStart = lfChunk + (64 - __builtin_clzll(lfBits));
                lfChunk = nullptr;
            }
            for (;;) {
                for (; skip > 0; --skip) {
                    lineStart = chunk + __builtin_ctzll(lf) + 1;
                    lf &= lf - 1;
                }
                if (!taking) {
                    scan.skip = 0;
                    return lineStart;
                }
                const char* lineEnd = chunk + __builtin_ctzll(lf);
                const char* bytesEnd = lineEnd > lineStart && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
                scan.taken[taken++] = {lineStart, static_cast<std::size_t>(bytesEnd - lineStart)};
                lineStart = lineEnd + 1;
                lf &= lf - 1;
                skip = scan.every - 1;
                found = static_cast<std::size_t>(__builtin_popcountll(lf));
                if (found < skip + taking) {
                    skip -= found;
                    if (lf != 0)
                        lineStart = chunk + (64 - __builtin_clzll(lf));
                    break;
                }
            }
            if (taken > LineScan::kRoom - 64)  // a chunk holds at most 64 lines
                break;
        }
        if (special != 0)
            break;
    }
    scan.skip = skip;
    scan.takenCount = taken;
    return lfChunk ? lfChunk + (64 - __builtin_clzll(lfBits)) : lineStart;
}

}  // namespace
}  // namespace lf_line_scan
