// Line and byte positions and amounts: the arithmetic that has a meaning,
// none that mixes them, and checked hand-over to plain integers.

#include "framework/base/counted_units.h"
#include "framework/base/exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <type_traits>

namespace {

using spectrel::ByteCount;
using spectrel::ByteOffset;
using spectrel::LineCount;
using spectrel::LineIndex;

// Turns "does this expression compile" into a value, so that a missing operator can be asserted
// instead of breaking the build. An implicit conversion that made the expression valid would count
// as well.
template <class A, class B>
concept Addable = requires(A a, B b)
{
    a + b;
};
template <class A, class B>
concept Subtractable = requires(A a, B b)
{
    a - b;
};
template <class A, class B>
concept Comparable = requires(A a, B b)
{
    a < b;
};

// No raw integer comes in, and nothing of lines meets bytes.
static_assert(!std::is_convertible_v<std::int64_t, LineIndex>);
// These look at implicit conversion only. Writing LineCount(5) explicitly remains possible, and
// the tests below do so.
static_assert(!std::is_convertible_v<int, LineCount>);
static_assert(!std::is_convertible_v<LineCount, std::int64_t>);
static_assert(!std::is_convertible_v<LineIndex, ByteOffset>);
static_assert(!std::is_convertible_v<LineCount, LineIndex>);
// Adding two positions has no meaning. A position moves by an amount of its own unit and by
// nothing else.
static_assert(!Addable<LineIndex, LineIndex>);
static_assert(!Addable<LineIndex, ByteCount>);
static_assert(!Addable<LineCount, ByteCount>);
static_assert(!Addable<LineIndex, int>);
static_assert(!Subtractable<LineCount, LineIndex>);
static_assert(!Comparable<LineIndex, LineCount>);
static_assert(!Comparable<ByteOffset, LineIndex>);
static_assert(!Comparable<LineCount, int>);
// What has a meaning, with the type it has.
static_assert(std::is_same_v<decltype(LineIndex() + LineCount()), LineIndex>);
static_assert(std::is_same_v<decltype(LineIndex() - LineCount()), LineIndex>);
// The distance between two positions is an amount, so the type changes from index to count.
static_assert(std::is_same_v<decltype(LineIndex() - LineIndex()), LineCount>);
static_assert(std::is_same_v<decltype(LineCount() + LineCount()), LineCount>);
static_assert(std::is_same_v<decltype(ByteOffset() - ByteOffset()), ByteCount>);
// As cheap as the integer they hold.
static_assert(sizeof(LineIndex) == sizeof(std::int64_t) && std::is_trivially_copyable_v<LineIndex>);
static_assert(sizeof(ByteCount) == sizeof(std::int64_t) && std::is_trivially_copyable_v<ByteCount>);

TEST(CountedUnits, ArithmeticKeepsTheValues)
{
    LineIndex at(10);
    EXPECT_EQ((at + LineCount(5)).Get(), 15);
    // Results may go below zero and are not clamped: 10 - 15 gives -5.
    EXPECT_EQ((at - LineCount(15)).Get(), -5);
    EXPECT_EQ((LineIndex(3) - LineIndex(10)).Get(), -7);
    EXPECT_EQ((LineCount(4) - LineCount(6)).Get(), -2);
    // `at` is 10 here, so the sum lands exactly on the largest value without overflowing. Taking
    // INT64_MAX away again gives 0, and the two steps after that give 1 and 0.
    at += LineCount(INT64_MAX - 10);
    EXPECT_EQ(at.Get(), INT64_MAX);
    at -= LineCount(INT64_MAX);
    ++at;
    EXPECT_EQ(at, LineIndex(1));
    --at;
    EXPECT_EQ(at, LineIndex(0));
    LineCount count(2);
    count += LineCount(3);
    --count;
    count -= LineCount(1);
    ++count;
    EXPECT_EQ(count, LineCount(4));
    // The count has gone 2, 5, 4, 3, 4. Four lines have the indexes 0 to 3, so the end is index 4,
    // one past the last.
    EXPECT_EQ(LineIndex::End(count), LineIndex(4));
    EXPECT_EQ(LineIndex(), LineIndex(0));
    EXPECT_EQ(ByteCount(), ByteCount(0));
}

TEST(CountedUnits, ComparisonsOrderLikeTheValues)
{
    // The extreme values would expose a comparison done by subtraction, since INT64_MIN minus 1
    // does not fit.
    const std::int64_t values[] = {INT64_MIN, -1, 0, 1, INT64_MAX};
    for (std::int64_t a : values)
        for (std::int64_t b : values) {
            EXPECT_EQ(LineIndex(a) < LineIndex(b), a < b);
            EXPECT_EQ(LineCount(a) <= LineCount(b), a <= b);
            EXPECT_EQ(ByteOffset(a) == ByteOffset(b), a == b);
            EXPECT_EQ(ByteCount(a) > ByteCount(b), a > b);
        }
}

TEST(CountedUnits, CheckedIntRefusesWhatDoesNotFit)
{
    struct Case {
        std::int64_t value;
        bool fits;
    };
    // Both limits of int are tried together with the value just beyond each. The limits are
    // widened to 64 bits before 1 is added or subtracted, because the same sum in int would
    // overflow.
    const Case cases[] = {
        {0, true},          {-1, true},
        {INT_MAX, true},    {std::int64_t {INT_MAX} + 1, false},
        {INT_MIN, true},    {std::int64_t {INT_MIN} - 1, false},
        {INT64_MAX, false}, {INT64_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.fits) {
            // The int result is widened for the comparison, so a value cut down to 32 bits would
            // not match.
            EXPECT_EQ(spectrel::CheckedInt(LineCount(c.value)), c.value);
            EXPECT_EQ(spectrel::CheckedInt(ByteOffset(c.value)), c.value);
        } else {
            // A value out of range has to throw rather than come back shortened.
            EXPECT_THROW(spectrel::CheckedInt(LineCount(c.value)), CInvalidArgException);
            EXPECT_THROW(spectrel::CheckedInt(ByteOffset(c.value)), CInvalidArgException);
        }
    }
}

}  // namespace
