#pragma once
// Which build of ScanLfLines (lf_line_scan.h) runs: the portable one, or
// the AVX2 one, for processors with AVX2, POPCNT and BMI. The choice is
// made once, at start-up: the fastest this processor can run. Tests switch
// it, to check each build with the same cases on a machine that has both.

#include <array>

namespace spectrel {

enum class LineScanner { portable, avx2 };

inline constexpr std::array<LineScanner, 2> kLineScanners {LineScanner::portable, LineScanner::avx2};

// "portable" or "avx2".
const char* NameOf(LineScanner scanner);

// Whether this build holds `scanner` and this processor can run it. The
// portable one always can.
bool CanRun(LineScanner scanner);

// The one ScanLfLines runs now.
LineScanner ActiveLineScanner();

// For tests: ScanLfLines runs `scanner` while this lives, then the one it
// ran before. Not thread-safe: no scan may run on another thread while one
// is made or ends (threads started and joined within its life are fine).
// Throws std::invalid_argument when !CanRun(scanner).
class ScopedLineScanner {
public:
    explicit ScopedLineScanner(LineScanner scanner);
    ~ScopedLineScanner();
    ScopedLineScanner(const ScopedLineScanner&) = delete;
    ScopedLineScanner& operator=(const ScopedLineScanner&) = delete;

private:
    LineScanner m_previous;
};

}  // namespace spectrel
