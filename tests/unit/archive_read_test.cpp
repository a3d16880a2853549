// The line rule, byte for byte: one table of inputs and the lines they
// read as, checked through every way of reading (ReadString, SkipLines,
// PassLines) over many file read sizes and archive buffer sizes, so that
// every line end falls on a buffer boundary somewhere; and all of it once
// per line scanner.

#include "framework/base/lines/archive_lines.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"
#include "scanner_under_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The lines are expected without their line ends.
struct LineCase {
    const char* name;
    std::string input;
    Lines lines;
};

// GoogleTest finds this by argument type and prints the name in place of the raw input, which may
// hold NUL bytes or thousands of characters.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Bytes(std::size_t count, char byte = 'x')
{
    return std::string(count, byte);
}

// Many lines of every length up to 70 with LF, CR LF and lone CR ends,
// some beginning with '#': lines that cross the scan's 64-byte chunks.
LineCase MixedLines()
{
    // A lone CR must not be followed by an empty line that ends in LF, since the two would read as
    // one CR LF. The divisors below never produce that pair, so check it again when changing them.
    LineCase mixed {"many mixed lines", {}, {}};
    for (int i = 0; i < 400; ++i) {
        std::string line(i % 11 == 3 ? "#" : "");
        line.append(static_cast<std::size_t>(i % 71), static_cast<char>('a' + i % 26));
        // Overwrites the middle byte: for i = 5 the line "fffff" becomes two f, a NUL and two f.
        // An empty line has no byte to replace.
        if (i % 13 == 5 && !line.empty())
            line[line.size() / 2] = '\0';
        mixed.lines.push_back(line);
        // CR LF is tested first, so it wins where both divisors match, as at i = 0 and i = 119.
        mixed.input.append(line).append(i % 7 == 0 ? "\r\n" : i % 17 == 0 ? "\r" : "\n");
    }
    return mixed;
}

// The table is built once and shared by reference. Names must stay distinct after every character
// other than a letter or digit has become an underscore, because they end up in the test names.
const std::vector<LineCase>& Cases()
{
    // A CR at the very end of the input ends a line only if that line has bytes. In "\r\r" the
    // first CR ends an empty line and the second yields nothing. In "AB\r\r\n" the first CR ends
    // AB, and the CR LF then ends an empty line. Inputs with a NUL byte need an explicit length,
    // as a plain literal would be cut at the NUL.
    static const std::vector<LineCase> cases = {
        {"empty input", "", {}},
        {"LF ends", "AB\nCD\n", {"AB", "CD"}},
        {"CR LF ends", "AB\r\nCD\r\n", {"AB", "CD"}},
        {"unterminated last line", "AB\nCD", {"AB", "CD"}},
        {"empty line between", "AB\n\nCD\n", {"AB", "", "CD"}},
        {"one LF", "\n", {""}},
        {"two CR LF", "\r\n\r\n", {"", ""}},
        {"final CR ends the line", "AB\r", {"AB"}},
        {"final CR alone yields no line", "AB\n\r", {"AB"}},
        {"300 bytes", Bytes(300) + "\n", {Bytes(300)}},
        {"exactly 128 bytes", Bytes(128), {Bytes(128)}},
        {"exactly 256 bytes then CR LF", Bytes(256) + "\r\n", {Bytes(256)}},
        {"high bytes unchanged", "\xE9\xFF\n", {"\xE9\xFF"}},
        // Our choices: NUL bytes are bytes; a CR followed by another byte
        // ends the line on its own, wherever the buffer ends.
        {"NUL kept", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
        {"NUL in a long line",
         Bytes(5) + std::string(1, '\0') + Bytes(200) + "\nZ\n",
         {Bytes(5) + std::string(1, '\0') + Bytes(200), "Z"}},
        {"NUL line", std::string("\0\n", 2), {std::string(1, '\0')}},
        {"CR then another byte", "AB\rXY\n", {"AB", "XY"}},
        {"CR CR LF", "AB\r\r\n", {"AB", ""}},
        {"lone CR as 128th byte", Bytes(127) + "\rXY\n", {Bytes(127), "XY"}},
        {"lone CR as 129th byte", Bytes(128) + "\rXY\n", {Bytes(128), "XY"}},
        {"CR only", "\r", {}},
        {"CR CR", "\r\r", {""}},
        {"old Mac line ends", "A\rB\rC", {"A", "B", "C"}},
        {"CR first", "\rX", {"", "X"}},
        {"final CR after CR LF", "AB\r\n\r", {"AB"}},
        {"two LF", "\n\n", {"", ""}},
        {"mixed ends", "A\nB\r\nC\rD", {"A", "B", "C", "D"}},
        {"LF CR LF", "\n\r\n", {"", ""}},
        {"marker-like lines", "#DATA\nA\n#B\n\n#\nC", {"#DATA", "A", "#B", "", "#", "C"}},
        MixedLines(),
    };
    return cases;
}

// One way of splitting the input: the file's read size and the archive's buffer size.
struct Reading {
    std::size_t maxRead;
    std::size_t bufferSize;
};

// Seven read sizes times ten buffer sizes give 70 readings. A one-byte buffer separates the CR and
// LF of every pair, and the sizes around 64 and 128 put line ends just before, on and after those
// boundaries. SIZE_MAX leaves the file's reads without a limit.
std::vector<Reading> Readings()
{
    std::vector<Reading> readings;
    for (std::size_t maxRead : {std::size_t {1}, std::size_t {2}, std::size_t {3}, std::size_t {64}, std::size_t {127},
                                std::size_t {129}, SIZE_MAX})
        for (std::size_t bufferSize : {1, 2, 3, 7, 63, 64, 65, 128, 4096, 65536})
            readings.push_back({maxRead, bufferSize});
    return readings;
}

std::string Describe(const Reading& reading)
{
    return "maxRead " + std::to_string(reading.maxRead) + ", buffer " + std::to_string(reading.bufferSize);
}

// What SkipLines should pass over: up to `count` lines, ending before one
// that begins with `stop`.
std::size_t ModelSkip(const Lines& lines, std::size_t& next, std::size_t count, char stop)
{
    std::size_t skipped = 0;
    // An empty line never counts as a stop line, because starts_with is false for it. The caller's
    // `next` moves along and ends at the line the archive should deliver next.
    while (skipped < count && next < lines.size() && !(lines[next].starts_with(stop))) {
        ++next;
        ++skipped;
    }
    return skipped;
}

// Lines 0, every, 2·every, ... read through PassLines, with ReadString
// taking each line that PassLines leaves.
Lines TakeEvery(CArchive& ar, std::size_t every, char stop)
{
    Lines taken;
    // Copies the bytes, because a view only points at memory it does not own.
    auto record = [&taken](std::string_view line) { taken.emplace_back(line); };
    // The taker refers to `record`, which refers to `taken`, so all three have to live until the
    // loop returns.
    const spectrel::ArchiveLines::LineTaker taker {spectrel::LineCount(static_cast<std::int64_t>(every)),
                                                   [&record](const ScannedLine* lines, std::size_t count) {
                                                       for (std::size_t i = 0; i < count; ++i)
                                                           record(std::string_view(lines[i].begin, lines[i].length));
                                                   }};
    spectrel::LineCount skip;
    for (;;) {
        // `skip` goes in and comes out: it is the number of lines still to pass before the next
        // one to take, and it carries over from one call to the next.
        spectrel::ArchiveLines(ar).PassLines(skip, stop, taker);
        std::string_view line;
        // The end of the input is noticed here, and this is the loop's one exit.
        if (!ar.ReadString(line))
            return taken;
        if (skip > spectrel::LineCount(0)) {
            --skip;
        } else {
            record(line);
            skip = taker.every - spectrel::LineCount(1);
        }
    }
}

// Each test runs for every pair of scanner and case, and the scanner is chosen in SetUp before the
// test body starts.
class LineRule : public ::testing::TestWithParam<std::tuple<spectrel::LineScanner, LineCase>> {
protected:
    void SetUp() override { m_scanner.Use(std::get<0>(GetParam())); }

    // Being static, this can be called from the lambdas below that capture nothing.
    static const LineCase& Case() { return std::get<1>(GetParam()); }

    // Runs `check(archive, reading)` over the case's input once per reading.
    template <class Check>
    void ForEveryReading(Check check)
    {
        // Each reading gets its own file and archive, so no position carries over. The file is
        // declared first and so outlives the archive that points to it. An ASSERT that fails
        // inside `check` leaves only that call, and the remaining readings still run.
        for (const Reading& reading : Readings()) {
            SCOPED_TRACE(Describe(reading));
            CMemFile file(Case().input, reading.maxRead);
            CArchive ar(&file, CArchive::load, reading.bufferSize);
            check(ar, reading);
        }
    }

private:
    ScannerUnderTest m_scanner;
};

TEST_P(LineRule, ReadStringDeliversTheLines)
{
    ForEveryReading([](CArchive& ar, const Reading&) {
        Lines read;
        // Starts out filled so that the empty input, for which the loop never runs, still shows
        // that a failed read clears the string.
        CString line = "stale";
        while (ar.ReadString(line))
            read.emplace_back(line.Str());
        EXPECT_EQ(read, Case().lines);
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(ar.ReadString(line));  // and false from then on
        EXPECT_TRUE(line.IsEmpty());
    });
}

// Pieces joined give the lines; a line starts with a first piece and ends
// with a last one, and no piece is longer than the buffer, so a reader of
// pieces holds no more than that.
TEST_P(LineRule, ForEachLinePieceHandsOverTheLinesInBufferSizedPieces)
{
    ForEveryReading([](CArchive& ar, const Reading& reading) {
        Lines read;
        bool inLine = false;
        std::size_t longest = 0;
        const bool more =
            spectrel::ArchiveLines(ar).ForEachLinePiece([&](std::string_view piece, bool first, bool last) {
                // A first piece is due exactly when no line is open. With a 64-byte buffer the
                // 300-byte line needs at least five pieces, and only one of them may be marked
                // first.
                EXPECT_EQ(first, !inLine);
                // An empty line has to arrive as a piece too, or its entry would be missing from
                // the result.
                if (first)
                    read.emplace_back();
                read.back().append(piece);
                longest = std::max(longest, piece.size());
                inLine = !last;
                return true;
            });
        // False means that the input ran out, as this callback never asks to stop.
        EXPECT_FALSE(more);
        EXPECT_FALSE(inLine);
        EXPECT_EQ(read, Case().lines);
        EXPECT_LE(longest, reading.bufferSize);
    });
}

// Stopping after a line leaves the archive between lines: ReadString and
// ForEachLinePiece taking turns read the lines, however they were split.
TEST_P(LineRule, ForEachLinePieceStopsAfterTheLineItWasToldTo)
{
    ForEveryReading([](CArchive& ar, const Reading&) {
        Lines read;
        // Runs for the expected number of lines, so the check after the loop can show that nothing
        // is left over.
        for (bool pieces = true; read.size() < Case().lines.size(); pieces = !pieces) {
            std::string line;
            if (pieces) {
                spectrel::ArchiveLines(ar).ForEachLinePiece([&line](std::string_view piece, bool, bool) {
                    line.append(piece);
                    // Asks to stop at every piece, yet the rest of the current line must still
                    // arrive. Otherwise the 300-byte line would be cut after its first piece in a
                    // 64-byte buffer.
                    return false;
                });
            } else {
                std::string_view next;
                ASSERT_TRUE(ar.ReadString(next));
                line = next;
            }
            read.push_back(line);
        }
        EXPECT_EQ(read, Case().lines);
        std::string_view none;
        EXPECT_FALSE(ar.ReadString(none));
    });
}

TEST_P(LineRule, SkipLinesPassesOverTheSameLines)
{
    const LineCase& c = Case();
    for (const Reading& reading : Readings())
        for (std::int64_t count : {std::int64_t {1}, std::int64_t {3}, std::int64_t {64}, INT64_MAX})
            for (char stop : {'#', 'x'}) {
                SCOPED_TRACE(Describe(reading) + ", skip " + std::to_string(count) + ", stop " + stop);
                CMemFile file(c.input, reading.maxRead);
                CArchive ar(&file, CArchive::load, reading.bufferSize);
                std::size_t next = 0;
                // The longest case has 400 lines and each round reads at least one of them, so the
                // break is reached well within the limit.
                for (int round = 0; round < 1000; ++round) {
                    // For "#DATA", "A", "#B", "", "#", "C" with stop '#' and count 3, the skips
                    // are 0, 1, 1 and 1, and ReadString takes the marker line after each of the
                    // first three.
                    ASSERT_EQ(
                        spectrel::ArchiveLines(ar).SkipLines(spectrel::LineCount(count), stop).Get(),
                        static_cast<std::int64_t>(ModelSkip(c.lines, next, static_cast<std::size_t>(count), stop)));
                    std::string_view line;
                    const bool found = ar.ReadString(line);
                    ASSERT_EQ(found, next < c.lines.size());
                    if (!found)
                        break;
                    ASSERT_EQ(line, c.lines[next]);
                    ++next;
                }
                // At the end of the input a further skip passes over nothing, whatever the count.
                EXPECT_EQ(spectrel::ArchiveLines(ar).SkipLines(spectrel::LineCount(count), stop),
                          spectrel::LineCount(0));
            }
}

TEST_P(LineRule, PassLinesTakesEveryNthLine)
{
    const LineCase& c = Case();
    for (const Reading& reading : Readings())
        for (std::size_t every : {1, 2, 3, 16})
            for (char stop : {'#', 'a'}) {
                SCOPED_TRACE(Describe(reading) + ", every " + std::to_string(every) + ", stop " + stop);
                CMemFile file(c.input, reading.maxRead);
                CArchive ar(&file, CArchive::load, reading.bufferSize);
                Lines expected;
                // The stop byte has no part in the expected lines: it only decides which lines
                // PassLines leaves to ReadString.
                for (std::size_t i = 0; i < c.lines.size(); i += every)
                    expected.push_back(c.lines[i]);
                EXPECT_EQ(TakeEvery(ar, every, stop), expected);
            }
}

// An archive over bytes in memory reads them where they are: the same
// lines, by ReadString and by PassLines.
TEST_P(LineRule, AnArchiveOverMemoryReadsTheSameLines)
{
    const LineCase& c = Case();
    // The scanner may look past the end of the input, so there must be readable bytes behind it.
    // They are line ends, which would show up as extra empty lines if they were taken for input.
    // The archive reads in place, so this string has to outlive it.
    std::string held = c.input + std::string(kLineScanSlack, '\n');  // the scan's slack
    const std::string_view bytes(held.data(), c.input.size());
    CArchive ar(bytes);
    Lines read;
    std::string_view line;
    while (ar.ReadString(line))
        read.emplace_back(line);
    EXPECT_EQ(read, c.lines);
    EXPECT_FALSE(ar.ReadString(line));
    // A second archive is needed because the first has been read to its end.
    CArchive again(bytes);
    Lines expected;
    for (std::size_t i = 0; i < c.lines.size(); i += 3)
        expected.push_back(c.lines[i]);
    EXPECT_EQ(TakeEvery(again, 3, '#'), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LineRule,
                         ::testing::Combine(::testing::ValuesIn(spectrel::kLineScanners), ::testing::ValuesIn(Cases())),
                         [](const ::testing::TestParamInfo<LineRule::ParamType>& param) {
                             std::string name = spectrel::NameOf(std::get<0>(param.param));
                             name += '_';
                             // GoogleTest wants names made of letters, digits and underscores. The
                             // cast matters because isalnum is undefined for a negative char.
                             for (const char* p = std::get<1>(param.param).name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(ArchiveMode, ReadingAStoringArchiveAndWritingALoadingOneFail)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    CString line;
    EXPECT_THROW(storing.ReadString(line), CArchiveException);
    CArchive loading(&file, CArchive::load);
    EXPECT_THROW(loading.WriteString("A"), CArchiveException);
    EXPECT_TRUE(loading.IsLoading());
}

// The first two lines fill exactly 6 bytes, and the file fails after those. Both lines must still
// be delivered, and the error may surface only when the third is asked for.
TEST(ArchiveReadError, ReachesTheCallerAndKeepsTheLinesDelivered)
{
    CMemFile file("AB\nCD\nEFGH\n", 3, "/data/faulty.asc");
    file.FailAfter(6, EIO, 0);
    CArchive ar(&file, CArchive::load, 3);
    CString line;
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "AB");
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "CD");
    // Caught by hand rather than with EXPECT_THROW so that the cause and the message, which
    // carries the file's path, can be checked.
    try {
        ar.ReadString(line);
        ADD_FAILURE() << "no read error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::hardIO);
        EXPECT_EQ(e.GetErrorMessage(), "A hardware I/O error was reported while accessing /data/faulty.asc.");
    }
}

}  // namespace
