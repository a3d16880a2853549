/*
 * Checks that the processor can run the chosen line scanner before switching to it; GTEST_SKIP
 * returns early otherwise.
 */
#include "scanner_under_test.h"

#include <gtest/gtest.h>

void ScannerUnderTest::Use(spectrel::LineScanner scanner)
{
    if (!spectrel::CanRun(scanner))
        GTEST_SKIP() << "this processor cannot run the " << spectrel::NameOf(scanner)
                     << " line scanner (it needs AVX2, POPCNT and BMI): its run is left out";
    m_scope.emplace(scanner);
}
