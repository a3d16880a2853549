/*
 * Chooses one line scanner at start-up and sends each ScanLfLines call to it: the AVX2 one if it
 * is built in and the processor can run it, else the shared Scan template over PortableMasks.
 * PortableMasks supplies that template with bit masks of where LF, CR and the stop byte occur.
 */
#include "lf_line_scan_impl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct PortableMasks {
#if defined(__SSE2__)
    static unsigned Marks(__m128i bytes, char byte)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
    }
    static __m128i Part(const char* p, int part)
    {
        // An unaligned load, because a scan may start at any byte of the buffer.
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    }
    static std::uint64_t Special(const char* p, char stop)
    {
        std::uint64_t bits = 0;
        // Byte 5 of part 2 is byte 37 of the chunk and sets bit 5 + 16 * 2 = 37. Widening to 64
        // bits comes before the shift, since shifting a 32-bit value by 32 or 48 is undefined.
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

ScanLfLinesFunction ChooseScan()
{
#if defined(SPECTREL_HAVE_AVX2_SCAN)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"))
        return kScanLfLinesAvx2;
#endif
    return lf_line_scan::Scan<PortableMasks>;
}

// Set during dynamic initialisation, so static initialisers in other files must not scan: the
// pointer may still be null there.
const ScanLfLinesFunction g_scan = ChooseScan();

}  // namespace

const char* ScanLfLines(const char* p, const char* end, char stop, LineScan& scan)
{
    return g_scan(p, end, stop, scan);
}
