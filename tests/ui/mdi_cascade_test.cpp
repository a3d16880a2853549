// The placement of document windows: a cascade of 1 to 12 windows in
// areas of several sizes, each window inside the area, wrapping to the
// top-left corner after the last place.

#include "case_name.h"
#include "framework/ui/models/mdi_cascade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CascadeCase {
    const char* name;
    int width;
    int height;
    int step;
    int windows;               // cascaded at once; 0 = one by one
    MdiPlacement size;         // x and y unused: the size every window gets
    std::vector<int> offsets;  // x = y of windows 1, 2, ... 12
};

// A 1000 × 700 area with 25-pixel captions has 700 / 75 = 9 steps, so ten
// places of 775 × 475; the eleventh window starts again at the corner.
const CascadeCase kCases[] = {
    {"a usual area", 1000, 700, 25, 0, {0, 0, 775, 475}, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 0, 25}},
    {"a tall narrow area steps by its width",
     300,
     900,
     25,
     0,
     {0, 0, 200, 800},
     {0, 25, 50, 75, 100, 0, 25, 50, 75, 100, 0, 25}},
    {"a small area", 300, 200, 25, 0, {0, 0, 250, 150}, {0, 25, 50, 0, 25, 50, 0, 25, 50, 0, 25, 50}},
    {"an area shorter than three captions", 400, 70, 25, 0, {0, 0, 400, 70}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"no caption height", 800, 600, 0, 0, {0, 0, 800, 600}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Twelve at once step further so that every caption shows: 11 steps
    // in the usual area, and up to half the shorter side in a small one.
    {"twelve at once", 1000, 700, 25, 12, {0, 0, 725, 425}, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275}},
    {"four at once take the usual steps",
     1000,
     700,
     25,
     4,
     {0, 0, 775, 475},
     {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 0, 25}},
    {"twelve at once in a small area",
     300,
     200,
     25,
     12,
     {0, 0, 200, 100},
     {0, 25, 50, 75, 100, 0, 25, 50, 75, 100, 0, 25}},
    {"an area without room", 0, 0, 20, 0, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class MdiCascadeTest : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(MdiCascadeTest, EveryWindowStepsByACaptionAndStaysInsideTheArea)
{
    const CascadeCase& c = GetParam();
    const MdiCascade cascade(c.width, c.height, c.step, c.windows);
    ASSERT_EQ(c.offsets.size(), 12u);
    for (int window = 0; window < 12; ++window) {
        SCOPED_TRACE(window + 1);
        const MdiPlacement place = cascade.PlaceOf(window);
        const int offset = c.offsets[static_cast<std::size_t>(window)];
        EXPECT_EQ(place, (MdiPlacement {offset, offset, c.size.width, c.size.height}));
        EXPECT_LE(place.x + place.width, c.width);
        EXPECT_LE(place.y + place.height, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, MdiCascadeTest, ::testing::ValuesIn(kCases), SPECTREL_CASE_NAMES);

TEST(MdiCascade, TheLastPlaceEndsAtTheCornerOfTheArea)
{
    const MdiCascade cascade(1000, 700, 25);
    const MdiPlacement last = cascade.PlaceOf(cascade.Places() - 1);
    EXPECT_EQ(last.x + last.width, 1000);
    EXPECT_EQ(last.y + last.height, 700);
    EXPECT_EQ(cascade.PlaceOf(cascade.Places()), cascade.PlaceOf(0));
}

}  // namespace
