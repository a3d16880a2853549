// The choice of line scanner: the fastest one this processor runs at
// start-up, and a test's switch undone when it ends, so that no suite runs
// with a scanner another left behind.

#include "framework/base/lines/lf_line_scanner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using spectrel::LineScanner;

TEST(LineScanner, StartsWithTheFastestThisProcessorRuns)
{
    EXPECT_TRUE(spectrel::CanRun(LineScanner::portable));
    EXPECT_EQ(spectrel::ActiveLineScanner(),
              spectrel::CanRun(LineScanner::avx2) ? LineScanner::avx2 : LineScanner::portable);
}

TEST(LineScanner, AScopeRunsItsScannerAndThenTheOneBefore)
{
    const LineScanner initial = spectrel::ActiveLineScanner();
    {
        spectrel::ScopedLineScanner portable(LineScanner::portable);
        EXPECT_EQ(spectrel::ActiveLineScanner(), LineScanner::portable);
        if (spectrel::CanRun(LineScanner::avx2)) {
            spectrel::ScopedLineScanner avx2(LineScanner::avx2);
            EXPECT_EQ(spectrel::ActiveLineScanner(), LineScanner::avx2);
        } else {
            EXPECT_THROW(spectrel::ScopedLineScanner {LineScanner::avx2}, std::invalid_argument);
        }
        EXPECT_EQ(spectrel::ActiveLineScanner(), LineScanner::portable);
    }
    EXPECT_EQ(spectrel::ActiveLineScanner(), initial);
}

}  // namespace
