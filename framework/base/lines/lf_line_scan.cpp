// ScanLfLines for any processor (SSE2 compares where the build has them),
// and the call that runs the build chosen (lf_line_scanner.h).

#include "lf_line_scan_impl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Marks the bytes of a 64-byte chunk for Scan, bit i standing for p[i]. All 64 bytes are read even
// where the range ends earlier, which is why the slack after it must be readable; Scan masks those
// bits off.
struct PortableMasks {
#if defined(__SSE2__)
    static unsigned Marks(__m128i bytes, char byte)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
    }
    static __m128i Part(const char* p, int part)
    {
        // An unaligned load, since the chunks are counted from a line start, which can be at any
        // address.
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    }
    static std::uint64_t Special(const char* p, char stop)
    {
        std::uint64_t bits = 0;
        // The marks are widened to 64 bits before the shift: a CR at p[50] is byte 2 of part 3 and
        // lands on bit 2 + 48 = 50.
        for (int part = 0; part < 4; ++part)
            bits |= std::uint64_t {Marks(Part(p, part), '\r') | Marks(Part(p, part), stop)} << (16 * part);
        return bits;
    }
    static std::uint64_t Cr(const char* p)
    {
        std::uint64_t bits = 0;
        for (int part = 0; part < 4; ++part)
            bits |= std::uint64_t {Marks(Part(p, part), '\r')} << (16 * part);
        return bits;
    }
    static lf_line_scan::ChunkMasks Of(const char* p, char stop)
    {
        std::uint64_t lf = 0;
        for (int part = 0; part < 4; ++part)
            lf |= std::uint64_t {Marks(Part(p, part), '\n')} << (16 * part);
        return {lf, Special(p, stop)};
    }
#else
    static std::uint64_t Special(const char* p, char stop)
    {
        return lf_line_scan::BitsOf(p, '\r') | lf_line_scan::BitsOf(p, stop);
    }
    static std::uint64_t Cr(const char* p)
    {
        return lf_line_scan::BitsOf(p, '\r');
    }
    static lf_line_scan::ChunkMasks Of(const char* p, char stop)
    {
        return {lf_line_scan::BitsOf(p, '\n'), Special(p, stop)};
    }
#endif
};

}  // namespace

// constinit sets this before any dynamic initialisation, so start-up code in another translation
// unit can already copy it.
constinit const ScanLfLinesFunction kScanLfLinesPortable = lf_line_scan::Scan<PortableMasks>;

const char* ScanLfLines(const char* p, const char* end, char stop, LineScan& scan)
{
    return g_scanLfLines(p, end, stop, scan);
}
