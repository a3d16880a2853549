// The pages a print run walks: the asked range clamped to the document.

#include "framework/ui/models/print_range.h"

#include <gtest/gtest.h>

namespace {

// Each end is clamped on its own, and the step follows from the clamped ends: 9 to 3 of 5 pages
// becomes 5 to 3 with step -1, while 7 to 9 becomes 5 to 5 with step 1.
TEST(PrintRange, EachEndIsRaisedToTheFirstAndLoweredToTheLastPage)
{
    struct Case {
        const char* name;
        // 32 bits wide, so that page 70000 is kept.
        std::uint32_t from, to, minPage, maxPage;
        PrintRange expected;
    };
    const Case cases[] = {
        {"All of 5 pages", 1, 65535, 1, 5, {1, 5, 1}},
        {"2 to 3 of 5", 2, 3, 1, 5, {2, 3, 1}},
        {"7 to 9 of 5: page 5 once", 7, 9, 1, 5, {5, 5, 1}},
        {"0 to 0: page 1", 0, 0, 1, 5, {1, 1, 1}},
        {"backwards: stepping down", 4, 2, 1, 5, {4, 2, -1}},
        {"backwards past the end", 9, 3, 1, 5, {5, 3, -1}},
        {"an explicit range on a document past 16 bits", 65000, 70000, 1, 700000, {65000, 70000, 1}},
        {"one page", 1, 65535, 1, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since all rows share one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClampPrintRange(c.from, c.to, c.minPage, c.maxPage), c.expected);
    }
}

}  // namespace
