/*
 * Picks the build of the line scan that suits the processor and keeps it in one global pointer,
 * filled at start-up. Which scanner is active is read back from that pointer, so there is no
 * second variable to keep in step. A scoped switch remembers the active scanner and puts it back
 * at its end, so nested switches must end in reverse order.
 */
#include "lf_line_scanner.h"

#include "lf_line_scan_impl.h"

#include <stdexcept>
#include <string>

namespace spectrel {
namespace {

bool ProcessorHasAvx2()
{
#if defined(SPECTREL_HAVE_AVX2_SCAN)
    __builtin_cpu_init();  // at start-up this may run before the CPU data is filled in
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
#else
    return false;
#endif
}

// Only for a scanner this processor can run.
ScanLfLinesFunction FunctionOf([[maybe_unused]] LineScanner scanner)
{
#if defined(SPECTREL_HAVE_AVX2_SCAN)
    if (scanner == LineScanner::avx2)
        return kScanLfLinesAvx2;
#endif
    return kScanLfLinesPortable;
}

ScanLfLinesFunction FastestAtStartUp()
{
    return FunctionOf(ProcessorHasAvx2() ? LineScanner::avx2 : LineScanner::portable);
}

}  // namespace

const char* NameOf(LineScanner scanner)
{
    return scanner == LineScanner::avx2 ? "avx2" : "portable";
}

bool CanRun(LineScanner scanner)
{
    // The processor check answers false in a build without the AVX2 scan, so it covers both
    // conditions.
    return scanner == LineScanner::portable || ProcessorHasAvx2();
}

LineScanner ActiveLineScanner()
{
#if defined(SPECTREL_HAVE_AVX2_SCAN)
    if (g_scanLfLines == kScanLfLinesAvx2)
        return LineScanner::avx2;
#endif
    return LineScanner::portable;
}

ScopedLineScanner::ScopedLineScanner(LineScanner scanner) : m_previous(ActiveLineScanner())
{
    // Checked before the pointer changes: no destructor runs after a constructor throws, so
    // nothing would put it back.
    if (!CanRun(scanner))
        throw std::invalid_argument(std::string("this processor cannot run the ") + NameOf(scanner) + " line scanner");
    g_scanLfLines = FunctionOf(scanner);
}

ScopedLineScanner::~ScopedLineScanner()
{
    g_scanLfLines = FunctionOf(m_previous);
}

}  // namespace spectrel

ScanLfLinesFunction g_scanLfLines = spectrel::FastestAtStartUp();
