// The compact line list: lines in large shared blocks, found by index.

#include "framework/base/cstringarray.h"
#include "framework/base/exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using spectrel::LineCount;
using spectrel::LineIndex;

std::string LineFor(LineIndex at)
{
    const std::int64_t i = at.Get();
    return std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26)) + std::to_string(i);
}

TEST(CStringArray, ManyLinesAcrossBlocksReadBackInAnyOrder)
{
    CStringArray list;
    const LineCount count(1'500'000);  // about 40 MB: several blocks
    const LineIndex end = LineIndex::End(count);
    std::size_t bytes = 0;
    for (LineIndex i(0); i < end; ++i) {
        const std::string line = LineFor(i);
        bytes += line.size();
        ASSERT_EQ(list.Add(line), i);
    }
    ASSERT_EQ(list.GetSize(), count);
    for (LineIndex i(0); i < end; i += LineCount(997))
        ASSERT_EQ(list.ViewAt(i), LineFor(i)) << i;
    for (LineIndex i = end - LineCount(1); i >= LineIndex(0); i -= LineCount(1009))
        ASSERT_EQ(list.GetAt(i), CString(LineFor(i))) << i;
    // Compact: the bytes themselves plus 4 bytes of index per line, and
    // the room left in the last block.
    EXPECT_LT(list.AllocatedBytes(), bytes + 8 * static_cast<std::size_t>(count.Get()) + (48u << 20));
}

// Readers on several threads, each with its own place in the list (a plot
// window's summary and loss scan): every line as written, and no thread
// touches what another writes (ThreadSanitizer, scripts/tsan-tests).
TEST(CStringArray, ThreadsWithTheirOwnPlaceReadOneListAtOnce)
{
    CStringArray list;
    const LineCount count(600'000);  // several blocks
    for (LineIndex i(0); i < LineIndex::End(count); ++i)
        list.Add(LineFor(i));
    std::vector<std::thread> readers;
    std::atomic<int> wrong {0};
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&, t] {
            std::size_t place = 0;
            // Each thread strides through the blocks in its own order.
            const std::int64_t stride = 7919 + 104729 * t;
            for (std::int64_t k = 0; k < 200'000; ++k) {
                const LineIndex at((k * stride + t) % count.Get());
                wrong += list.ViewAt(at, place) != LineFor(at);
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST(CStringArray, LineLongerThanABlock)
{
    CStringArray list;
    list.Add("before");
    const std::string huge(17u << 20, 'h');
    list.Add(huge);
    list.Add("after");
    EXPECT_EQ(list.ViewAt(LineIndex(0)), "before");
    EXPECT_EQ(list.ViewAt(LineIndex(1)), huge);
    EXPECT_EQ(list.ViewAt(LineIndex(2)), "after");
}

TEST(CStringArray, EmptyLinesAndNulBytes)
{
    CStringArray list;
    list.Add("");
    list.Add(std::string_view("\0x", 2));
    list.Add("");
    ASSERT_EQ(list.GetSize(), LineCount(3));
    EXPECT_EQ(list.ViewAt(LineIndex(0)), "");
    EXPECT_EQ(list.ViewAt(LineIndex(1)), std::string_view("\0x", 2));
    EXPECT_EQ(list.ViewAt(LineIndex(2)), "");
}

TEST(CStringArray, IndexOutsideTheListIsAnInvalidArgument)
{
    CStringArray list;
    EXPECT_THROW(list.ViewAt(LineIndex(0)), CInvalidArgException);
    list.Add("A");
    EXPECT_THROW(list.ViewAt(LineIndex(1)), CInvalidArgException);
    EXPECT_THROW(list.ViewAt(LineIndex(-1)), CInvalidArgException);
}

TEST(CStringArray, NoMemoryLeftLeavesTheListUnchanged)
{
    CStringArray probe;
    probe.Add("kept");
    spectrel::MemoryBudget budget(probe.AllocatedBytes());  // room for the first block alone
    CStringArray list(budget);
    list.Add("kept");
    const std::string huge(17u << 20, 'h');  // needs a block of its own
    EXPECT_THROW(list.Add(huge), CMemoryException);
    ASSERT_EQ(list.GetSize(), LineCount(1));
    EXPECT_EQ(list.ViewAt(LineIndex(0)), "kept");
    EXPECT_EQ(list.Add("next"), LineIndex(1));
    EXPECT_EQ(list.ViewAt(LineIndex(1)), "next");
}

// A list moved onto another gives the other's blocks back to their budget;
// the moved-from list is empty and usable.
TEST(CStringArray, MoveGivesTheTargetsBlocksBack)
{
    spectrel::MemoryBudget budget(SIZE_MAX);
    {
        CStringArray target(budget);
        target.Add("old");
        CStringArray source(budget);
        source.Add("new");
        const std::size_t sourceBytes = budget.Taken() / 2;
        target = std::move(source);
        EXPECT_EQ(budget.Taken(), sourceBytes);
        ASSERT_EQ(target.GetSize(), LineCount(1));
        EXPECT_EQ(target.ViewAt(LineIndex(0)), "new");
        EXPECT_TRUE(source.IsEmpty());
        EXPECT_EQ(source.Add("again"), LineIndex(0));
        CStringArray moved(std::move(target));
        EXPECT_TRUE(target.IsEmpty());
        EXPECT_EQ(moved.ViewAt(LineIndex(0)), "new");
    }
    EXPECT_EQ(budget.Taken(), 0u);
}

}  // namespace
