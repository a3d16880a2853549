#pragma once
// For suites that run once per line scanner (framework/base/lines/lf_line_scanner.h),
// so that a machine with AVX2 checks the portable scanner as well as the one
// it would choose.

#include "framework/base/lines/lf_line_scanner.h"

#include <optional>

class ScannerUnderTest {
public:
    // Makes ScanLfLines run `scanner` until this ends, or marks the running
    // test skipped where this processor cannot run it. For a fixture's
    // SetUp: a test skipped there does not run.
    void Use(spectrel::LineScanner scanner);

private:
    std::optional<spectrel::ScopedLineScanner> m_scope;
};
