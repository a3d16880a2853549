// The parallel reading of a file by byte ranges against the one-thread
// reading through an archive: the same lines, points, sketches and losses
// for every input, wherever the range boundaries fall.

#include "plot/range_lines.h"
#include "plot/spectrum_reading.h"

#include "framework/base/lines/archive.h"
#include "framework/base/lines/positional_read.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Both readings get these intervals and kKeepEvery, since ExpectSameReading pairs their losses by
// index and compares their kept points.
const std::vector<int> kLossIntervals {1, 2, 3, 16};
constexpr int kKeepEvery = 3;

// Gives the reference result: one RangeFile spanning all of `bytes`, read through an archive with
// a 64 KiB buffer. The archive holds a pointer to the file, so the file is declared first; locals
// are destroyed in reverse order, which ends the archive before it.
SpectrumReading ReadOneThread(const std::string& bytes)
{
    const spectrel::ReadAt read = spectrel::ReadFromMemory(bytes);
    spectrel::RangeFile file(read, spectrel::ByteOffset(0),
                             spectrel::ByteOffset(static_cast<spectrel::ByteOffset::Raw>(bytes.size())), "memory");
    CArchive ar(&file, CArchive::load, 64 * 1024);
    return ReadSpectrumLines(ar, {kKeepEvery, kLossIntervals, {}});
}

// Progress counts are added to `*reported`, so the caller must start it at zero. Without the
// pointer no callback is set.
SpectrumReading ReadByRanges(const std::string& bytes, std::uint64_t rangeBytes, std::uint64_t* reported = nullptr)
{
    const spectrel::ReadAt read = spectrel::ReadFromMemory(bytes);
    RangeRequest request;
    request.keepEvery = kKeepEvery;
    request.lossIntervals = kLossIntervals;
    request.rangeBytes = rangeBytes;
    if (reported)
        request.progress = [reported](std::uint64_t count) { *reported += count; };
    return ReadSpectrumRanges(read, bytes.size(), request);
}

// A failed ASSERT ends this helper alone, and the caller goes on to its next comparison. Values
// are compared with no tolerance, so near agreement is a failure.
void ExpectSameSketch(const SeriesSketch& a, const SeriesSketch& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    ASSERT_EQ(a.IsExact(), b.IsExact());
    if (a.Count() == 0)
        return;
    EXPECT_EQ(a.MinX(), b.MinX());
    EXPECT_EQ(a.MaxX(), b.MaxX());
    EXPECT_EQ(a.MinY(), b.MinY());
    EXPECT_EQ(a.MaxY(), b.MaxY());
    const std::vector<SpectrumPoint> ta = a.Trace(a.MaxX(), a.MinX(), 700);
    const std::vector<SpectrumPoint> tb = b.Trace(b.MaxX(), b.MinX(), 700);
    // The loop indexes both traces together, so a difference in length has to stop the helper
    // first.
    ASSERT_EQ(ta.size(), tb.size());
    for (std::size_t i = 0; i < ta.size(); ++i) {
        EXPECT_EQ(ta[i].x, tb[i].x) << i;
        EXPECT_EQ(ta[i].y, tb[i].y) << i;
    }
}

// Labels are not compared here; ReadsTheHeaderLabelsBeforeTheMarker checks them for the range
// reading.
void ExpectSameReading(const SpectrumReading& a, const SpectrumReading& b)
{
    EXPECT_EQ(a.dataLines, b.dataLines);
    EXPECT_EQ(a.unreadable, b.unreadable);
    EXPECT_EQ(a.firstUnreadable, b.firstUnreadable);
    ExpectSameSketch(a.all, b.all);
    ExpectSameSketch(a.kept, b.kept);
    ASSERT_EQ(a.losses.size(), b.losses.size());
    for (std::size_t i = 0; i < a.losses.size(); ++i) {
        EXPECT_EQ(a.losses[i].kept, b.losses[i].kept);
        EXPECT_EQ(a.losses[i].compared, b.losses[i].compared);
        EXPECT_EQ(a.losses[i].largest, b.losses[i].largest);
        EXPECT_EQ(a.losses[i].largestAtX, b.losses[i].largestAtX);
        // A rounded sum depends on the order in which its terms are added, so a reading that sums
        // in another order can fail here in the last bits.
        EXPECT_EQ(a.losses[i].rms, b.losses[i].rms);
    }
}

struct BoundaryCase {
    const char* what;
    std::string bytes;
};

// Each is read with every range size from 1 byte to past its length, so
// that a boundary falls at each of its bytes in turn.
const BoundaryCase kBoundaryCases[] = {
    {"CR LF lines", "##YUNITS=ABSORBANCE\r\n#DATA\r\n4000 0.1\r\n3999.5 0.25\r\n3999 0.5\r\n3998.5 0.125\r\n"},
    {"LF lines", "#DATA\n4000 0.1\n3999 0.2\n3998 0.3\n3997 0.4\n"},
    {"lone CR lines", "#DATA\r4000 0.1\r3999 0.2\r\r3998 0.3\r"},
    {"mixed line ends", "#DATA\n4000 0.1\r\n3999 0.2\r3998 0.3\n\r\n3997 0.4\r\r\n"},
    {"a last line without an end", "#DATA\n4000 0.1\n3999 0.2\n3998 0.3"},
    {"a last line ended by a CR alone", "#DATA\n4000 0.1\n3999 0.2\r"},
    {"a CR alone as the last byte", "#DATA\n4000 0.1\n3999 0.2\n\r"},
    {"an empty last line by CR LF", "#DATA\n4000 0.1\n\r\n"},
    {"lines that are not two numbers",
     "#DATA\n4000 0.1\nnoise\n3999 0.2 7\n\n   \n3998,0.3\n4000,5;0,12\n1e999 2\n3997 0.4\n"},
    {"no line is two numbers", "#DATA\nx\ny\nz\n"},
    {"the marker after a header", "##TITLE=t\n##XUNITS=1/CM\n##YUNITS=%T\n#DATA\n4000 91\n3999 92\n"},
    {"the marker as the first line", "#DATA and more\n4000 0.1\n3999 0.2\n"},
    {"later marker lines", "#DATA\n4000 0.1\n#DATA\n3999 0.2\n#DATAX\r\n3998 0.3\n #DATA\n#DAT\n3997 0.4\n"},
    {"a line like a marker before it", "#DAT\n#DATa\n4000 1\n#DATA\n3999 2\n"},
    {"the marker after a lone CR", "head\r#DATA\r4000 0.1\r3999 0.2\r"},
    {"the marker as the last line", "head\n4000 0.1\n#DATA"},
    {"the marker then a CR alone", "#DATA\r"},
    {"no marker", "4000 0.1\n3999 0.2\n3998 0.3\n"},
    {"nothing", ""},
    {"blanks and tabs around", "#DATA\n\t4000\t0.1\t\n  3999 ; 0.2  \n"},
    {"bytes beyond ASCII and NUL", std::string("#DATA\n4000 0.1\n\xff\xfe\n3999 0.2\n\0\n3998 0.3\n", 33)},
};

TEST(RangeReading, MatchesTheOneThreadReadingWhereverTheRangesEnd)
{
    for (const BoundaryCase& c : kBoundaryCases) {
        const SpectrumReading expected = ReadOneThread(c.bytes);
        // The 6 bytes of "#DATA\r" are read with ranges of 1 to 7: 5 parts the marker from its CR,
        // 6 ends exactly with the input, and 7 reaches past it. The empty input still gets one
        // pass, with a range of 1.
        for (std::uint64_t range = 1; range <= c.bytes.size() + 1; ++range) {
            SCOPED_TRACE(std::string(c.what) + ", ranges of " + std::to_string(range));
            std::uint64_t reported = 0;
            ExpectSameReading(ReadByRanges(c.bytes, range, &reported), expected);
            // The progress must add up to the whole input, header bytes included, and also when
            // there is no marker.
            EXPECT_EQ(reported, c.bytes.size());
        }
    }
}

TEST(RangeReading, ReadsTheHeaderLabelsBeforeTheMarker)
{
    const std::string bytes = "##TITLE=Film\r\n##XUNITS=1/CM\r\n##YUNITS=%T\r\n#DATA\r\n4000 91\r\n";
    // The input is 58 bytes long, so a range of 64 holds it whole, while 1 and 5 cut through the
    // label lines, as in "##TIT", "LE=Fi".
    for (std::uint64_t range : {1, 5, 64}) {
        const SpectrumReading reading = ReadByRanges(bytes, range);
        EXPECT_EQ(reading.labels.title, "Film");
        EXPECT_EQ(reading.labels.xUnits, "1/CM");
        EXPECT_EQ(reading.labels.yUnits, "%T");
    }
}

// Random lines of few kinds of bytes, so that line ends, markers and
// numbers meet range boundaries in every combination.
TEST(RangeReading, MatchesTheOneThreadReadingOnRandomBytes)
{
    // CR and LF each stand twice among the 16 characters, so that lines stay short and CR LF pairs
    // turn up often.
    const std::string alphabet = "12 .\n\r\n\r#DATA\t-e";
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(20261219);
    for (int round = 0; round < 150; ++round) {
        // Random draws would seldom spell the marker, so odd rounds start with it; even rounds
        // mostly test input without one.
        std::string bytes = round % 2 ? "#DATA\n" : "";
        const std::size_t length = random() % 80;
        for (std::size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        const SpectrumReading expected = ReadOneThread(bytes);
        for (std::uint64_t range : {1, 2, 3, 5, 8, 13}) {
            SCOPED_TRACE("bytes \"" + bytes + "\", ranges of " + std::to_string(range));
            ExpectSameReading(ReadByRanges(bytes, range), expected);
        }
    }
}

// Enough points that the sketches turn to bins and many ranges go through
// the parsing threads at once.
TEST(RangeReading, MatchesTheOneThreadReadingOfALargeSpectrum)
{
    std::string bytes = "##TITLE=large\r\n#DATA\r\n";
    for (int i = 0; i < 60000; ++i) {
        // The x values fall from 4000 to 250.0625, while y jumps about: 0, 0.919, 0.838 for the
        // first three lines.
        bytes += std::to_string(4000.0 - i * 0.0625) + "\t" + std::to_string((i * 7919) % 1000 / 1000.0);
        // Puts text after the two numbers on 61 lines, i = 0, 997 and so on up to 59820.
        bytes += i % 997 == 0 ? " junk\r\n" : "\r\n";
    }
    const SpectrumReading expected = ReadOneThread(bytes);
    // Guards the test itself: were the sketch still exact, the comparison below would not reach
    // the bins.
    ASSERT_FALSE(expected.all.IsExact());
    // The input is about 1.3 million bytes, which makes some 320 ranges of 4093 bytes but just two
    // of 1 MiB.
    for (std::uint64_t range : {4093, 65536, 1024 * 1024}) {
        SCOPED_TRACE("ranges of " + std::to_string(range));
        ExpectSameReading(ReadByRanges(bytes, range), expected);
    }
}

// A line that runs over many ranges belongs to the one it starts in; the
// ranges it covers hold no line.
TEST(RangeReading, ALineLongerThanManyRangesIsOneLine)
{
    // The padded line starts at byte 15 and is 5009 bytes long with its line end, so it runs over
    // more than 700 ranges of 7 bytes.
    const std::string bytes = "#DATA\n4000 0.1\n" + std::string(5000, ' ') + "3999 0.2\n3998 0.3\n";
    const SpectrumReading expected = ReadOneThread(bytes);
    // Shows that the leading blanks leave the long line a readable point; otherwise both readings
    // could agree on having dropped it.
    ASSERT_EQ(expected.all.Count(), 3u);
    ExpectSameReading(ReadByRanges(bytes, 7), expected);
}

TEST(RangeReading, FindsTheDataStartRightAfterTheFirstMarkerLine)
{
    // The start is the offset just past the marker's line end: in "a\r\n#DATA\r\n1 2\n" the marker
    // begins at 3 and its CR LF ends at 9, giving 10. A marker without a line end gives the
    // input's size. The marker must begin its line, so "x#DATA" gives no value, and text after it
    // on that line is skipped.
    const struct {
        std::string bytes;
        std::optional<std::uint64_t> start;
    } cases[] = {
        {"#DATA\n1 2\n", 6},  {"a\r\n#DATA\r\n1 2\n", 10},   {"a\r#DATA\r1 2", 8},
        {"#DAT\n#DATA", 10},  {"x#DATA\n1 2\n", {}},         {"", {}},
        {"a\n#DAT\nA\n", {}}, {"#DATA#DATA\r\n#DATA\n", 12},
    };
    for (const auto& c : cases)
        for (std::uint64_t range : {1, 2, 3, 100}) {
            SCOPED_TRACE("\"" + c.bytes + "\", ranges of " + std::to_string(range));
            EXPECT_EQ(FindDataStart(spectrel::ReadFromMemory(c.bytes), c.bytes.size(), range), c.start);
        }
}

// A file that is shorter than its size said (cut while it is read) reads
// as far as it reaches, with no fault.
TEST(RangeReading, AFileCutShortReadsAsFarAsItReaches)
{
    const std::string bytes = "#DATA\n4000 0.1\n3999 0.2\n3998 0.3\n";
    const spectrel::ReadAt read = spectrel::ReadFromMemory(bytes);
    RangeRequest request;
    request.rangeBytes = 4;
    // The input has 33 bytes but 4129 are claimed, so about a thousand ranges of 4 lie wholly past
    // its end. They must add neither points nor lines.
    const SpectrumReading reading = ReadSpectrumRanges(read, bytes.size() + 4096, request);
    EXPECT_EQ(reading.all.Count(), 3u);
    EXPECT_EQ(reading.dataLines, 3u);
}

}  // namespace
