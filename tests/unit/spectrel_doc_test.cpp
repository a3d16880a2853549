// The document's two transfer rules: load keeps the lines after the first
// marker line, store writes data lines 0, N, 2N, ... each with an LF. The
// tables of lines run once per line scanner.

#include "app/spectrel_doc.h"
#include "core/data_lines.h"
#include "framework/base/lines/archive.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"
#include "scanner_under_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Nothing here catches what Serialize throws, so a failure caused by a small `memory` reaches the
// test that passed it in. With the defaults, a test names only the document and the bytes.
void Load(CSpectrelDoc& doc, const std::string& bytes, std::size_t maxRead = SIZE_MAX,
          spectrel::MemoryBudget& memory = spectrel::MachineMemoryBudget())
{
    CMemFile file(bytes, maxRead);
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize, memory);
    doc.Serialize(ar);
}

std::string Store(CSpectrelDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // Closed before the bytes are taken: the archive is buffered, and what it still held would be
    // missing from the result.
    ar.Close();
    return file.Bytes();
}

Lines DataLines(const CSpectrelDoc& doc)
{
    Lines lines;
    // Each line is copied into a std::string, so the list stays valid after the document changes,
    // and a NUL byte inside a line counts in comparisons.
    for (CStringArray::Index i(0); i < CStringArray::Index::End(doc.m_dataLines.GetSize()); ++i)
        lines.emplace_back(doc.m_dataLines.ViewAt(i));
    return lines;
}

Lines NumberedLines(int count)
{
    Lines lines;
    // The insert puts one L before the digits: a count of 3 gives L0, L1, L2, and a count of 0 an
    // empty list.
    for (int i = 0; i < count; ++i)
        lines.push_back(std::to_string(i).insert(0, 1, 'L'));
    return lines;
}

// L0 to L<count - 1>, each with an LF.
std::string Numbered(int count)
{
    std::string bytes;
    for (const std::string& line : NumberedLines(count))
        bytes.append(line).push_back('\n');
    return bytes;
}

// One row of the table: `input` is loaded, `dataLines` is what the document must then hold, and
// `output` is what it must store once its interval is `keepEvery`.
struct DocCase {
    const char* name;
    std::string input;
    int keepEvery;
    Lines dataLines;
    std::string output;
};

const std::vector<DocCase>& DocCases()
{
    // Built once and shared by the table tests, so they must not change it. In the first row the
    // five data lines have the indexes 0 to 4, and N = 2 takes 0, 2 and 4: L1, L3, L5. The row
    // with NUL bytes gives its lengths, since a plain literal would end at the NUL: six bytes of
    // marker line and four of "A\0B\n" make 10.
    static const std::vector<DocCase> cases = {
        {"two header lines, marker, five lines",
         "Title\nDate\n#DATA\nL1\nL2\nL3\nL4\nL5\n",
         2,
         {"L1", "L2", "L3", "L4", "L5"},
         "L1\nL3\nL5\n"},
        {"no marker", "a\nb\nc\n", 1, {}, ""},
        {"marker last", "a\n#DATA", 1, {}, ""},
        {"marker last with LF", "a\n#DATA\n", 1, {}, ""},
        {"two markers", "h\n#DATA\nA\n#DATA 2\nB\n", 1, {"A", "B"}, "A\nB\n"},
        {"marker with text after it", "#DATA points=3\nA\n", 1, {"A"}, "A\n"},
        {"#DAT is no marker", "#DAT\nA\n", 1, {}, ""},
        {"lower case is no marker", "#data\nA\n#DATA\n#data\n", 1, {"#data"}, "#data\n"},
        {"leading space is no marker", " #DATA\nA\n#DATA\n\t#DATA\n", 1, {"\t#DATA"}, "\t#DATA\n"},
        {"marker later in the line", "x #DATA\n#DATA\ny #DATA\n", 1, {"y #DATA"}, "y #DATA\n"},
        {"byte-order mark before marker", "\xEF\xBB\xBF#DATA\nA\n", 1, {}, ""},
        {"empty data lines", "#DATA\n\nA\n\n", 1, {"", "A", ""}, "\nA\n\n"},
        {"empty data line selected", "#DATA\n\nA\n\n", 2, {"", "A", ""}, "\n\n"},
        {"N = 1 writes every line", "#DATA\nA\nB\nC\n", 1, {"A", "B", "C"}, "A\nB\nC\n"},
        {"N = count writes the first", "#DATA\nA\nB\nC\n", 3, {"A", "B", "C"}, "A\n"},
        {"N > count writes the first", "#DATA\nA\nB\nC\n", 1000, {"A", "B", "C"}, "A\n"},
        {"17 lines, N = 16", "#DATA\n" + Numbered(17), 16, NumberedLines(17), "L0\nL16\n"},
        {"trailing spaces and tabs kept", "#DATA\nA  \nB\t\n", 1, {"A  ", "B\t"}, "A  \nB\t\n"},
        {"CR LF in, LF out", "h\r\n#DATA\r\nA\r\nB\r\n", 1, {"A", "B"}, "A\nB\n"},
        {"CR LF marker", "#DATA\r\nA", 1, {"A"}, "A\n"},
        {"NUL bytes kept", std::string("#DATA\nA\0B\n", 10), 1, {std::string("A\0B", 3)}, std::string("A\0B\n", 4)},
        {"empty file", "", 16, {}, ""},
    };
    return cases;
}

// The line count starts at 1, not 0, because it is the number of data lines plus one.
// OnNewDocument must leave the same state and no modified mark.
TEST(SpectrelDoc, ConstructedEmptyWithIntervalSixteen)
{
    CSpectrelDoc doc;
    EXPECT_EQ(doc.m_nWidth, 1);
    EXPECT_EQ(doc.m_nLineCount, 1);
    EXPECT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(0));
    EXPECT_EQ(doc.m_nKeepEvery, 16);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nLineCount, 1);
    EXPECT_EQ(doc.m_nKeepEvery, 16);
    EXPECT_FALSE(doc.IsModified());
}

// The parameter is the line scanner under test. SetUp chooses it before the body runs, and the
// member that holds the choice lives as long as the fixture, so the whole table runs on that
// scanner.
class SpectrelDocTable : public ::testing::TestWithParam<spectrel::LineScanner> {
protected:
    void SetUp() override { m_scanner.Use(GetParam()); }

private:
    ScannerUnderTest m_scanner;
};

TEST_P(SpectrelDocTable, LoadAndStore)
{
    // Each row must give the same lines and the same output whatever `maxRead` is, so no result
    // may depend on how the input is cut into reads.
    for (const DocCase& c : DocCases())
        for (std::size_t maxRead : {std::size_t {1}, std::size_t {5}, SIZE_MAX}) {
            SCOPED_TRACE(std::string(c.name) + ", maxRead " + std::to_string(maxRead));
            CSpectrelDoc doc;
            Load(doc, c.input, maxRead);
            EXPECT_EQ(DataLines(doc), c.dataLines);
            EXPECT_EQ(doc.m_nLineCount, doc.m_dataLines.GetSize().Get() + 1);
            // Set after the load and before the store, as a new document has 16: a row with N = 1
            // would otherwise store its first line only.
            doc.m_nKeepEvery = c.keepEvery;
            EXPECT_EQ(Store(doc), c.output);
            EXPECT_EQ(doc.m_nWidth, 1);
        }
}

TEST(SpectrelDoc, SavingAgainSelectsFromAllLines)
{
    CSpectrelDoc doc;
    Load(doc, "#DATA\n" + Numbered(100));
    ASSERT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(100));
    // Indexes 0, 16, ... 96 are seven of the 100 lines; the next, 112, is past the end.
    EXPECT_EQ(Store(doc), "L0\nL16\nL32\nL48\nL64\nL80\nL96\n");
    doc.m_nKeepEvery = 4;
    const std::string second = Store(doc);
    // With N = 4 the indexes 0, 4, ... 96 make 25 lines. Had the first store thinned the held
    // lines to its seven, the second could not find L4 or L8.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 25);
    EXPECT_TRUE(second.starts_with("L0\nL4\nL8\n"));
    EXPECT_TRUE(second.ends_with("L92\nL96\n"));
    EXPECT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(100));
}

// The store writes data lines without a marker line. Here the interval is still 16, so the file is
// "A\n", and loading it finds no marker and keeps nothing.
TEST(SpectrelDoc, SavedFileReadsBackWithoutDataLines)
{
    CSpectrelDoc doc;
    Load(doc, "#DATA\nA\nB\n");
    CSpectrelDoc reopened;
    Load(reopened, Store(doc));
    EXPECT_EQ(reopened.m_dataLines.GetSize(), spectrel::LineCount(0));
}

// Our choice: an interval below 1 fails before anything is written.
TEST(SpectrelDoc, IntervalBelowOneFailsAndWritesNothing)
{
    for (int keepEvery : {0, -1, -16}) {
        SCOPED_TRACE(keepEvery);
        CSpectrelDoc doc;
        Load(doc, "#DATA\nA\nB\n");
        doc.m_nKeepEvery = keepEvery;
        CMemFile file;
        CArchive ar(&file, CArchive::store, 1);
        // Serialize is called here rather than through Store, because the archive must still be
        // closed after the throw. Closing writes out what was buffered, so an empty file proves
        // that nothing was stored before the failure.
        EXPECT_THROW(doc.Serialize(ar), CInvalidArgException);
        ar.Close();
        EXPECT_EQ(file.Bytes(), "");
    }
}

// An interval of 0 throws when there are data lines. Without any, the store must end with no bytes
// and no exception, whatever the interval is.
TEST(SpectrelDoc, NoDataLinesNeverLooksAtTheInterval)
{
    CSpectrelDoc doc;
    Load(doc, "header only\n");
    doc.m_nKeepEvery = 0;
    EXPECT_EQ(Store(doc), "");
}

// The converter's streaming selection gives the document's bytes.
TEST_P(SpectrelDocTable, EveryNthDataLineMatchesTheStore)
{
    for (const DocCase& c : DocCases())
        for (int keepEvery : {1, 2, 3, 16}) {
            SCOPED_TRACE(std::string(c.name) + ", N " + std::to_string(keepEvery));
            CSpectrelDoc doc;
            Load(doc, c.input);
            doc.m_nKeepEvery = keepEvery;
            // The streaming side reads through a buffer of 16, while the document was loaded with
            // the defaults, so equal bytes also show that the selection does not depend on the
            // buffering.
            CMemFile file(c.input, 7);
            CArchive ar(&file, CArchive::load, 16);
            std::string streamed;
            ForEachNthDataLine(ar, spectrel::LineCount(keepEvery),
                               [&streamed](std::string_view line) { streamed.append(line).push_back('\n'); });
            EXPECT_EQ(streamed, Store(doc));
        }
}

// The converter's piece by piece selection: the same bytes, with no piece
// longer than the archive's buffer, and lines begun near a buffer's end
// (the marker test then looks across fills).
TEST_P(SpectrelDocTable, EveryNthDataPieceMatchesTheStoreInBufferSizedPieces)
{
    // 300 bytes are more than each of the tested buffers except 4096, so a selected long line has
    // to come in several pieces: with a buffer of 16, in at least 19.
    const std::string longLine(300, '7');
    // These inputs have no expected output of their own; the document's store is the measure. They
    // mix long lines, lone CRs, and beginnings of a marker such as "#DAT", "#" and "#D", some of
    // them at the very end of the input.
    std::vector<std::string> inputs = {
        "#DATA\n" + longLine + "\nA\n" + longLine + "\r\n#DATA\n" + longLine,
        "h\n" + longLine + "\n#DA" + "TA\nB\n#DATA\r#DAT\n#DATAx\n#\n#D\r",
        "\r#DATA\r\r" + longLine + "\r#DATA",
    };
    for (const DocCase& c : DocCases())
        inputs.push_back(c.input);
    for (std::size_t bufferSize : {1, 2, 3, 4, 5, 6, 7, 16, 4096})
        for (const std::string& input : inputs)
            for (int keepEvery : {1, 2, 3}) {
                SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", N " + std::to_string(keepEvery));
                CSpectrelDoc doc;
                Load(doc, input);
                doc.m_nKeepEvery = keepEvery;
                CMemFile file(input, 5);
                CArchive ar(&file, CArchive::load, bufferSize);
                std::string streamed;
                std::size_t longest = 0;
                bool inLine = false;
                ForEachNthDataPiece(ar, spectrel::LineCount(keepEvery),
                                    [&](std::string_view piece, bool first, bool last) {
                                        // `first` must be set exactly when no line is open, and
                                        // `last` closes the line. A line that fits in one piece
                                        // has both flags, and an empty line still needs a piece to
                                        // get its LF.
                                        EXPECT_EQ(first, !inLine);
                                        inLine = !last;
                                        longest = std::max(longest, piece.size());
                                        streamed.append(piece);
                                        if (last)
                                            streamed.push_back('\n');
                                    });
                // The last selected line must be closed even when the input ends without a line
                // end, as the first of the inputs above does.
                EXPECT_FALSE(inLine);
                EXPECT_EQ(streamed, Store(doc));
                // The marker's own length is the lower limit, since the marker test may need that
                // many bytes together even when the buffer holds only one. From there on the
                // buffer size is the bound: 16 for a buffer of 16.
                EXPECT_LE(longest, std::max<std::size_t>(bufferSize, kMarkerStart.size()));
            }
}

// The scanner's name becomes the end of each test's name, so it must be unique and made of
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EachScanner, SpectrelDocTable, ::testing::ValuesIn(spectrel::kLineScanners),
                         [](const ::testing::TestParamInfo<spectrel::LineScanner>& param) {
                             return std::string(spectrel::NameOf(param.param));
                         });

TEST(SpectrelDoc, OutOfMemoryWhileLoadingIsAMemoryFailure)
{
    spectrel::MemoryBudget memory(1);
    CSpectrelDoc doc;
    EXPECT_THROW(Load(doc, "#DATA\nA\n", SIZE_MAX, memory), CMemoryException);
    // The failed load must still leave the line count in step with the lines held, however many
    // those are.
    EXPECT_EQ(doc.m_nLineCount, doc.m_dataLines.GetSize().Get() + 1);
}

}  // namespace

// The load refuses the data line beyond its room and keeps those before it.
TEST(DataLines, AppendStopsAtItsRoom)
{
    struct RoomCase {
        const char* input;
        Lines held;  // in the list before the load: the room counts from them
        std::int64_t room;
        bool fails;
        Lines kept;
    };
    // Room 2 for three lines keeps A and B and refuses C. Room 0 fails only if there is a data
    // line to add, so the header with a bare marker passes. With X and Y held already, room 1
    // still takes A: held lines use up no room.
    const RoomCase cases[] = {
        {"#DATA\nA\nB\nC\n", {}, 3, false, {"A", "B", "C"}},
        {"#DATA\nA\nB\nC\n", {}, 2, true, {"A", "B"}},
        {"#DATA\nA\n", {}, 0, true, {}},
        {"header\n#DATA\n", {}, 0, false, {}},
        {"#DATA\nA\nB\n", {"X", "Y"}, 1, true, {"X", "Y", "A"}},
        {"#DATA\nA\nB\n", {"X", "Y"}, 2, false, {"X", "Y", "A", "B"}},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + ", room " + std::to_string(c.room));
        CMemFile file(c.input);
        CArchive ar(&file, CArchive::load);
        CStringArray lines;
        for (const std::string& line : c.held)
            lines.Add(line);
        bool failed = false;
        // Caught here instead of with EXPECT_THROW, so that one path serves both outcomes and the
        // kept lines are compared after a failure too.
        try {
            AppendDataLines(ar, lines, spectrel::LineCount(c.room));
        } catch (const CMemoryException&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        Lines got;
        for (CStringArray::Index i(0); i < CStringArray::Index::End(lines.GetSize()); ++i)
            got.emplace_back(lines.ViewAt(i));
        EXPECT_EQ(got, c.kept);
    }
}
