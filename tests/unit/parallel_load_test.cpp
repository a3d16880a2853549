// The parallel load gives exactly the data lines of the sequential one: a
// table of inputs read with chunks of a few bytes (so that every line end,
// CR LF, lone CR, long line and marker meets a chunk edge somewhere) on 1 to
// 8 threads; and its failures keep their causes and leave nothing behind.

#include "core/data_lines.h"
#include "core/parallel_data_lines.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"
#include "framework/base/lines/line_end_split.h"
#include "framework/base/lines/load_file.h"
#include "framework/base/lines/memory_budget.h"
#include "framework/base/lines/positional_read.h"
#include "framework/base/lines/thread_count.h"
#include "failing_read.h"
#include "faulty_file_system.h"
#include "scanner_under_test.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

namespace {

using spectrel::ByteCount;
using spectrel::ByteOffset;
using spectrel::LineCount;
using Lines = std::vector<std::string>;

const LineCount kNoLimit(INT32_MAX);

struct LoadCase {
    const char* name;
    std::string input;
};

// Lines of many lengths with every line end, markers and would-be markers
// here and there, NUL and high bytes.
std::string MixedInput()
{
    std::string input = "header\r\n#DAT\n";
    for (int i = 0; i < 600; ++i) {
        std::string line(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        if (i % 29 == 7)
            line = "#DATA again " + line;
        else if (i % 31 == 3)
            line.insert(0, "#DAT");
        if (i % 13 == 5 && !line.empty())
            line[line.size() / 2] = '\0';
        if (i % 11 == 4)
            line += "\xE9\xFF";
        if (i == 40)
            input += "#DATA\r";
        input.append(line).append(i % 7 == 0 ? "\r\n" : i % 17 == 0 ? "\r" : i % 19 == 0 ? "\r\r\n" : "\n");
    }
    return input + "unterminated";
}

// Data lines that all end with LF or CR LF, of lengths that take them
// across the 32-byte steps of the LF count, NUL and high bytes among them,
// and a last line that ends with a lone CR.
std::string LineFeedInput()
{
    std::string input = "h\r#h\n#DATA\r\n";
    for (int i = 0; i < 300; ++i) {
        std::string line(static_cast<std::size_t>(i * 7 % 71), static_cast<char>('a' + i % 26));
        if (i % 13 == 5 && !line.empty())
            line[line.size() / 2] = '\0';
        if (i % 11 == 4)
            line += "\xE9\xFF";
        input.append(line).append(i % 5 == 0 ? "\r\n" : "\n");
    }
    return input + "last\r";
}

const std::vector<LoadCase>& Cases()
{
    static const std::vector<LoadCase> cases = {
        {"empty", ""},
        {"no marker", "a\nb\r\nc\rd\n"},
        {"marker last", "h\n#DATA"},
        {"marker last with CR", "h\n#DATA\r"},
        {"marker ends in CR LF", "h\r\n#DATA x\r\nA\r\nB\r\n"},
        {"marker ends in lone CR", "h\r#DATA\rA\rB\nC\r\rD"},
        {"CR LF everywhere", "#DATA\r\nA\r\nB\r\n\r\nC\r\n"},
        {"lone CR after LF", "#DATA\nA\n\rB\n\r"},
        {"final CR", "#DATA\nA\nB\r"},
        {"line longer than chunks", "#DATA\n" + std::string(300, 'x') + "\r\n" + std::string(70, 'y') + "\nz"},
        {"no LF at all", "#DATA\rA\rB\rC"},
        {"later markers", "#DATA\nA\n#DATA\nB\n#DATAX\r\nC\n#DATA\n"},
        {"marker after long header", std::string(200, 'h') + "\n" + std::string(90, 'h') + "\r\n#DATA\nA\nB\n"},
        {"would-be markers", "#DAT\n #DATA\n#data\n#DATA\n#DAT\n#\n#D\n"},
        {"NUL and high bytes", std::string("#DATA\nA\0B\n\xE9\xFF\r\n\0\n", 15)},
        {"empty lines", "#DATA\n\n\n\r\n\r\n\n"},
        {"mixed", MixedInput()},
        {"LF and CR LF only", LineFeedInput()},
    };
    return cases;
}

Lines ToLines(const CStringArray& list)
{
    Lines lines;
    for (CStringArray::Index i(0); i < CStringArray::Index::End(list.GetSize()); ++i)
        lines.emplace_back(list.ViewAt(i));
    return lines;
}

Lines SequentialLines(const std::string& input)
{
    CMemFile file(input);
    CArchive ar(&file, CArchive::load);
    CStringArray lines;
    AppendDataLines(ar, lines, kNoLimit);
    return ToLines(lines);
}

spectrel::FileSource MemorySource(const std::string& input, spectrel::ReadAt read = {})
{
    return {read ? read : spectrel::ReadFromMemory(input), ByteCount(static_cast<ByteCount::Raw>(input.size())),
            "/data/memory.asc"};
}

spectrel::ParallelLoad Split(std::size_t threads, std::int64_t chunkBytes, std::size_t bufferBytes)
{
    spectrel::ParallelLoad how;
    how.threads = threads;
    how.chunkBytes = ByteCount(chunkBytes);
    how.bufferBytes = bufferBytes;
    how.smallestFile = ByteCount(0);
    return how;
}

Lines ParallelLines(const std::string& input, const spectrel::ParallelLoad& how)
{
    CStringArray lines;
    AppendDataLinesInParallel(MemorySource(input), lines, kNoLimit, how);
    return ToLines(lines);
}

// Lines first, first + step, ... below `end` (-1: to the last), as
// ForEachNth walks them.
Lines EveryNth(const CStringArray& list, std::int64_t first, std::int64_t step, std::int64_t end = -1)
{
    Lines lines;
    const auto take = [&lines](std::string_view line) { lines.emplace_back(line); };
    if (end < 0)
        list.ForEachNth(CStringArray::Index(first), LineCount(step), take);
    else
        list.ForEachNth(CStringArray::Index(first), CStringArray::Index(end), LineCount(step), take);
    return lines;
}

Lines Nth(const Lines& all, std::size_t first, std::size_t step, std::size_t end = SIZE_MAX)
{
    Lines lines;
    for (std::size_t i = first; i < std::min(all.size(), end); i += step)
        lines.push_back(all[i]);
    return lines;
}

// Each table runs once per line scanner.
class ParallelLoadTable : public ::testing::TestWithParam<spectrel::LineScanner> {
protected:
    void SetUp() override { m_scanner.Use(GetParam()); }

private:
    ScannerUnderTest m_scanner;
};

}  // namespace

TEST_P(ParallelLoadTable, GivesTheSequentialLinesForEveryChunkingAndThreadCount)
{
    const std::int64_t chunkSizes[] = {1, 2, 3, 5, 8, 64, 1000};
    const std::size_t bufferSizes[] = {1, 3, 4096};
    for (const LoadCase& c : Cases()) {
        const Lines expected = SequentialLines(c.input);
        for (std::size_t threads = 1; threads <= 8; ++threads)
            for (const std::int64_t chunk : chunkSizes)
                for (const std::size_t buffer : bufferSizes) {
                    if (c.input.size() / static_cast<std::size_t>(chunk) > 300)
                        continue;  // thousands of one-byte chunks add nothing here
                    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads, chunks of " +
                                 std::to_string(chunk) + ", buffer " + std::to_string(buffer));
                    ASSERT_EQ(ParallelLines(c.input, Split(threads, chunk, buffer)), expected);
                }
    }
}

// The mixed input split into chunks of 1 to 60 bytes: every byte of it is
// at a chunk edge in some run.
TEST_P(ParallelLoadTable, GivesTheSequentialLinesWithEveryByteAtAChunkEdge)
{
    const std::string input = MixedInput();
    const Lines expected = SequentialLines(input);
    ASSERT_GT(expected.size(), 500u);
    for (std::int64_t chunk = 7; chunk <= 60; ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_EQ(ParallelLines(input, Split(static_cast<std::size_t>(1 + chunk % 8), chunk, 64)), expected);
    }
}

// The lines found in place are walked in steps as they are looked up one
// by one, from any first line, across chunks and the lines they drop.
TEST_P(ParallelLoadTable, WalksEveryNthLineOfTheLoadedChunks)
{
    for (const LoadCase& c : Cases()) {
        const Lines expected = SequentialLines(c.input);
        for (const std::int64_t chunk : {std::int64_t {5}, std::int64_t {64}, std::int64_t {1000}}) {
            CStringArray lines;
            lines.Add("added before");
            AppendDataLinesInParallel(MemorySource(c.input), lines, kNoLimit, Split(3, chunk, 7));
            Lines all = {"added before"};
            all.insert(all.end(), expected.begin(), expected.end());
            ASSERT_EQ(ToLines(lines), all) << c.name;
            for (const std::size_t step : {1u, 2u, 7u, 8u, 15u, 16u, 17u, 40u})
                for (const std::size_t first : {0u, 1u, 14u, 33u}) {
                    SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk) + ", from " +
                                 std::to_string(first) + " in steps of " + std::to_string(step));
                    ASSERT_EQ(EveryNth(lines, static_cast<std::int64_t>(first), static_cast<std::int64_t>(step)),
                              Nth(all, first, step));
                    // Walks that stop short: within a group, at a group or
                    // a block's edge, past the end.
                    for (std::size_t end = first; end <= all.size() + 9; end += 1 + end / 3)
                        ASSERT_EQ(EveryNth(lines, static_cast<std::int64_t>(first), static_cast<std::int64_t>(step),
                                           static_cast<std::int64_t>(end)),
                                  Nth(all, first, step, end))
                            << "below " << end;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scanners, ParallelLoadTable, ::testing::ValuesIn(spectrel::kLineScanners),
                         [](const ::testing::TestParamInfo<spectrel::LineScanner>& param) {
                             return std::string(spectrel::NameOf(param.param));
                         });

// What the files of a load read from must outlive them: a LoadFile takes no
// budget that ends with the call, and a RangeFile keeps its own copy of the
// reading, so that one made from a reading that ends at once still reads.
static_assert(std::is_constructible_v<spectrel::LoadFile, CFile&, const spectrel::MemoryBudget&>);
static_assert(!std::is_constructible_v<spectrel::LoadFile, CFile&, spectrel::MemoryBudget&&>);
static_assert(!std::is_constructible_v<spectrel::LoadFile, CFile&, const spectrel::MemoryBudget&&>);

TEST(ParallelLoad, ARangeFileReadsThroughAReadingMadeForItAlone)
{
    const std::string bytes = "0123456789";
    spectrel::RangeFile range(spectrel::ReadFromMemory(bytes), ByteOffset(2), ByteOffset(7), "/data/memory.asc");
    char buffer[8] = {};
    EXPECT_EQ(range.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "23456");
    EXPECT_EQ(range.Read(buffer, sizeof buffer), 0u);
}

// Splits fall right after an LF, never inside CR LF, never before the
// first split point, and a long line stays in one chunk.
TEST(ParallelLoad, SplitsRightAfterLineFeeds)
{
    struct SplitCase {
        std::string input;
        std::int64_t firstSplit;
        std::int64_t chunk;
        std::vector<std::int64_t> bounds;
    };
    const SplitCase cases[] = {
        {"", 0, 1, {0, 0}},
        {"abc", 0, 1, {0, 3}},
        {"a\nb\nc\n", 0, 1, {0, 2, 4, 6}},
        {"a\r\nb\r\n", 0, 1, {0, 3, 6}},
        {"a\rb\rc\nd", 0, 1, {0, 6, 7}},
        {"a\nb\nc\nd\n", 3, 1, {0, 4, 6, 8}},
        {"a\nbbbbbbbb\nc\nd\n", 0, 3, {0, 11, 13, 15}},
        {"a\nb\n", 0, 10, {0, 4}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<std::int64_t> bounds;
        for (const ByteOffset at : spectrel::SplitAfterLineEnds(spectrel::ReadFromMemory(c.input),
                                                                ByteCount(static_cast<std::int64_t>(c.input.size())),
                                                                ByteOffset(c.firstSplit), ByteCount(c.chunk)))
            bounds.push_back(at.Get());
        EXPECT_EQ(bounds, c.bounds);
    }
}

// A read error anywhere (in the header, in the first chunk, in a later
// one) fails the whole load with its cause and the file's name, and the
// list keeps what it held.
TEST(ParallelLoad, AReadErrorInAnyChunkFailsTheLoadWithItsCause)
{
    const std::string input = MixedInput();
    const std::int64_t failAt[] = {0, 10, 200, static_cast<std::int64_t>(input.size()) / 2,
                                   static_cast<std::int64_t>(input.size()) - 3};
    for (const std::int64_t bad : failAt)
        for (std::size_t threads = 1; threads <= 8; threads += 3) {
            SCOPED_TRACE("fails at " + std::to_string(bad) + ", " + std::to_string(threads) + " threads");
            const spectrel::ReadAt failing = FailingRead(input, bad, "/data/memory.asc");
            CStringArray lines;
            lines.Add("held");
            try {
                AppendDataLinesInParallel(MemorySource(input, failing), lines, kNoLimit, Split(threads, 97, 16));
                ADD_FAILURE() << "the load did not fail";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_cause, CFileException::hardIO);
                EXPECT_EQ(e.m_lOsError, EIO);
                EXPECT_EQ(e.m_strFileName, "/data/memory.asc");
            }
            EXPECT_EQ(ToLines(lines), Lines {"held"});
        }
}

// Out of memory in any chunk, or more lines than the room allows: the load
// fails as out of memory, gives every block back and changes nothing.
TEST(ParallelLoad, RunningOutOfMemoryLeavesNothingBehind)
{
    std::string input = "#DATA\n";
    for (int i = 0; i < 20000; ++i)
        input += "line " + std::to_string(i) + "\n";
    struct MemoryCase {
        const char* name;
        std::size_t budget;  // 0: the machine's
        std::int64_t room;
    };
    const MemoryCase cases[] = {
        {"budget", 256 * 1024, INT32_MAX},
        {"room", 0, 19999},
    };
    for (const MemoryCase& c : cases)
        for (std::size_t threads = 1; threads <= 8; threads += 7) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            spectrel::MemoryBudget budget(c.budget != 0 ? c.budget : SIZE_MAX);
            CStringArray lines(budget);
            lines.Add("held");
            const std::size_t before = lines.AllocatedBytes();
            const std::size_t taken = budget.Taken();
            EXPECT_THROW(
                AppendDataLinesInParallel(MemorySource(input), lines, LineCount(c.room), Split(threads, 4096, 512)),
                CMemoryException);
            EXPECT_EQ(ToLines(lines), Lines {"held"});
            EXPECT_EQ(lines.AllocatedBytes(), before);
            EXPECT_EQ(budget.Taken(), taken) << "every block of the chunks was given back";
            // The same budget holds the load of a file that fits it.
            CStringArray small(budget);
            EXPECT_NO_THROW(
                AppendDataLinesInParallel(MemorySource("#DATA\nA\n"), small, kNoLimit, Split(threads, 4096, 512)));
        }
}

// The chunks read through the file's own file system: a read fault there,
// wherever in the file it falls, fails the whole load with its cause.
TEST(ParallelLoad, AReadFaultOfTheFileSystemFailsTheWholeLoad)
{
    TempDir dir;
    std::string input = "#DATA\n";
    for (int i = 0; i < 2000; ++i)
        input += "line " + std::to_string(i) + "\n";
    const std::string path = dir.Write("faulty.asc", input);
    for (const std::uint64_t after : {std::uint64_t {10}, std::uint64_t {input.size() / 2}}) {
        SCOPED_TRACE("fails after " + std::to_string(after) + " bytes");
        spectrel::FaultyFileSystem files({{spectrel::FaultyFileSystem::Call::read, "faulty.asc", EIO, after}});
        CFile file(files);
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        spectrel::LoadFile loading(file);
        CArchive ar(&loading, CArchive::load);
        CStringArray lines;
        lines.Add("held");
        try {
            LoadDataLines(ar, lines, kNoLimit, Split(4, 100, 64));
            ADD_FAILURE() << "the load did not fail";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, EIO);
        }
        EXPECT_EQ(ToLines(lines), Lines {"held"});
    }
}

// A regular file is read in parallel from where the archive would read it;
// a file in memory or one already read from is not.
TEST(ParallelLoad, TakesOnlyUntouchedRegularFiles)
{
    TempDir dir;
    const std::string input = MixedInput();
    CFile file;
    ASSERT_TRUE(file.Open(dir.Write("s.asc", input).c_str(), CFile::modeRead));
    {
        spectrel::LoadFile loading(file);
        CArchive ar(&loading, CArchive::load);
        const std::optional<spectrel::FileSource> source = spectrel::RegularSourceOf(ar);
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(source->size.Get(), static_cast<std::int64_t>(input.size()));
        CStringArray lines;
        LoadDataLines(ar, lines, kNoLimit, Split(4, 100, 64));
        EXPECT_EQ(ToLines(lines), SequentialLines(input));
        loading.HasBytes();
        EXPECT_FALSE(spectrel::RegularSourceOf(ar).has_value());
    }
    CMemFile memory(input);
    CArchive inMemory(&memory, CArchive::load);
    EXPECT_FALSE(spectrel::RegularSourceOf(inMemory).has_value());
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CFile pipe;
    ASSERT_TRUE(pipe.Open(fifo.c_str(), CFile::modeRead));
    spectrel::LoadFile fromPipe(pipe);
    CArchive pipeArchive(&fromPipe, CArchive::load);
    EXPECT_FALSE(spectrel::RegularSourceOf(pipeArchive).has_value());
}

TEST(ParallelLoad, ThreadCountFollowsTheMachineOrTheVariable)
{
    struct ThreadCase {
        const char* setting;
        unsigned hardware;
        std::size_t threads;
    };
    const ThreadCase cases[] = {
        {nullptr, 15, 15}, {nullptr, 0, 1}, {nullptr, 64, spectrel::kMaxThreads},
        {"1", 15, 1},      {"3", 15, 3},    {"40", 15, 40},
        {"0", 15, 15},     {"-2", 15, 15},  {"two", 15, 15},
        {"", 8, 8},        {"4x", 8, 8},    {"100000", 8, spectrel::kMaxThreadSetting},
    };
    for (const ThreadCase& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        EXPECT_EQ(spectrel::ThreadCountFor(c.setting, c.hardware), c.threads);
    }
}
