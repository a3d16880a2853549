// ScanLfLines for processors with AVX2: 32 bytes per compare, and the bit
// counts in single instructions. Built with -mavx2 and chosen at run time
// only where the processor has it.

#include "lf_line_scan_impl.h"

#include <immintrin.h>

namespace {

struct Avx2Masks {
    static __m256i Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static __m256i Mark(__m256i bytes, char byte) { return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(byte)); }
    static __m256i MarkSpecial(__m256i bytes, char stop)
    {
        return _mm256_or_si256(Mark(bytes, '\r'), Mark(bytes, stop));
    }
    static std::uint64_t Bits(__m256i low, __m256i high)
    {
        return std::uint64_t {static_cast<unsigned>(_mm256_movemask_epi8(low))} |
               std::uint64_t {static_cast<unsigned>(_mm256_movemask_epi8(high))} << 32;
    }
    static std::uint64_t Cr(const char* p) { return Bits(Mark(Load(p), '\r'), Mark(Load(p + 32), '\r')); }
    static lf_line_scan::ChunkMasks Of(const char* p, char stop)
    {
        const __m256i low = Load(p);
        const __m256i high = Load(p + 32);
        return {Bits(Mark(low, '\n'), Mark(high, '\n')), Bits(MarkSpecial(low, stop), MarkSpecial(high, stop))};
    }
};

}  // namespace

constinit const ScanLfLinesFunction kScanLfLinesAvx2 = lf_line_scan::Scan<Avx2Masks>;
