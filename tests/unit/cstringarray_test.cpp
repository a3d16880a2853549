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
using Lines = std::vector<std::string>;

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

// Lines placed in bytes of the list's own: every line end, the lines that
// are no entries, the last line without an end; entries added before and
// after; the bytes and the index go back to the budget with the list.
TEST(CStringArray, PlacedLinesAreFoundWhereTheyLie)
{
    const std::string bytes = "a\r\n#SKIP me\n\nbb\rccc\r\n#SKIP\r#SKIP\n" + std::string(3, '\0') + "\nlast";
    const Lines expected = {"added", "a", "", "bb", "ccc", std::string(3, '\0'), "last", "after"};
    spectrel::MemoryBudget budget(SIZE_MAX);
    {
        CStringArray list(budget);
        list.Add("added");
        char* into = list.MapBytes(bytes.size() + 64);
        bytes.copy(into, bytes.size());
        CStringArray::PlacedLines placed;
        placed.begin = into;
        placed.end = into + bytes.size();
        placed.skipped = "#SKIP";
        placed.groupStarts = {0};  // one group: every line is found from the first
        placed.count = LineCount(6);
        list.AppendPlaced(std::move(placed));
        list.Add("after");
        ASSERT_EQ(list.GetSize(), LineCount(static_cast<std::int64_t>(expected.size())));
        for (LineIndex i(0); i < LineIndex::End(list.GetSize()); ++i)
            EXPECT_EQ(list.ViewAt(i), expected[static_cast<std::size_t>(i.Get())]) << i;
        for (std::int64_t step = 1; step <= 9; ++step) {
            Lines walked;
            list.ForEachNth(LineIndex(1), LineCount(step),
                            [&walked](std::string_view line) { walked.emplace_back(line); });
            Lines wanted;
            for (std::size_t i = 1; i < expected.size(); i += static_cast<std::size_t>(step))
                wanted.push_back(expected[i]);
            EXPECT_EQ(walked, wanted) << "steps of " << step;
        }
        EXPECT_GT(budget.Taken(), bytes.size());
    }
    EXPECT_EQ(budget.Taken(), 0u);
}

// Readers on several threads at once, each in an order of its own, while
// nothing changes the list (a ThreadSanitizer build checks that reading
// leaves no race behind).
TEST(CStringArray, ReadsFromSeveralThreadsAtOnce)
{
    CStringArray list;
    const LineCount count(400'000);  // several blocks
    for (LineIndex i(0); i < LineIndex::End(count); ++i)
        list.Add(LineFor(i));
    std::atomic<int> wrong {0};
    {
        std::vector<std::jthread> readers;
        for (std::int64_t t = 0; t < 4; ++t)
            readers.emplace_back([&list, &wrong, count, t] {
                for (std::int64_t k = 0; k < 20'000; ++k) {
                    const LineIndex i((k * 7919 + t * 104'729) % count.Get());
                    if (list.ViewAt(i) != LineFor(i))
                        ++wrong;
                }
            });
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
