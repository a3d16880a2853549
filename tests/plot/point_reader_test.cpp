// Reading lines by the layout of the one before: the same points and the
// same verdicts as the line rule's own reading, whatever the lines.

#include "plot/number_pair.h"
#include "plot/point_layout.h"
#if defined(__x86_64__)
#include "plot/point_layout_runs.h"
#endif
#include "plot/point_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Layouts of lines, 'd' where a digit goes: learned ones, and ones that
// are not (too short, too long, more than 15 digits, an exponent, x past
// the first 16 bytes) but must read all the same.
const std::vector<std::string> kLayouts = {
    "dddd.dddddd\td.dddddd",
    "ddd.dddddd\td.dddddd",
    "-ddd.dddd  -d.ddddd",
    " \tdddd.dddd , d.dddddddd \t",
    "dddd.dddddd;-ddd.dd",
    "+ddddd.ddd ddddd.ddd",
    "ddddddddddddddd dd",
    "dddd. .ddddddddddd",
    "dddddddddd.dddddd d.d",
    "d.ddddddddddddddd d.d",
    "dddd.ddddd\td.dddde-05",
    "ddd.dddd dd",
    "dddddddddddddd.dddddd\tddddd.ddd",
    "dddddddddddddd.dddddd\tdddddd.ddd",
    "             dddd.dd dd.ddd",
    "d.ddddddd dddd.ddddddddddd",
};

std::string Filled(const std::string& layout, std::mt19937_64& random)
{
    std::string line = layout;
    // Now and then all zeros: a negative zero must stay negative.
    const bool zeros = random() % 16 == 0;
    for (char& c : line)
        if (c == 'd')
            c = zeros ? '0' : static_cast<char>('0' + random() % 10);
    return line;
}

// One character changed, to one that may or may not make a point.
std::string Changed(std::string line, std::mt19937_64& random)
{
    static const std::string kInto = "0123456789.-+ \t,;eEx\r";
    line[random() % line.size()] = kInto[random() % kInto.size()];
    return line;
}

// The same point bit for bit: -0.0 is not 0.0.
void AssertSamePoint(const SpectrumPoint& got, const SpectrumPoint& expected, std::string_view line)
{
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got.x), std::bit_cast<std::uint64_t>(expected.x)) << line;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got.y), std::bit_cast<std::uint64_t>(expected.y)) << line;
}

void ExpectReadsAsReadPoint(PointReader& reader, const std::string& line)
{
    SpectrumPoint expected {-7, -7};
    SpectrumPoint got {-7, -7};
    const bool reads = ReadPoint(line, expected);
    ASSERT_EQ(reader.Read(line, got), reads) << '"' << line << '"';
    ASSERT_NO_FATAL_FAILURE(AssertSamePoint(got, expected, line));
}

// Runs of lines of one layout, now and then one changed, and runs of
// mixed layouts.
std::vector<std::string> MixedLines()
{
    std::mt19937_64 random(20261219);
    std::vector<std::string> lines;
    for (int round = 0; round < 200; ++round) {
        const std::string& layout = kLayouts[random() % kLayouts.size()];
        for (int i = 0; i < 40; ++i) {
            const std::string line = Filled(layout, random);
            lines.push_back(random() % 4 == 0 ? Changed(line, random) : line);
        }
        for (int i = 0; i < 20; ++i)
            lines.push_back(Filled(kLayouts[random() % kLayouts.size()], random));
    }
    return lines;
}

}  // namespace

TEST(PointReader, ReadsEveryLineAsReadPointDoes)
{
    PointReader reader;
    for (const std::string& line : MixedLines())
        ExpectReadsAsReadPoint(reader, line);
}

TEST(PointReader, ReadsBatchesOfLinesAsReadPointDoes)
{
    const std::vector<std::string> lines = MixedLines();
    std::mt19937_64 random(7);
    PointReader reader;
    for (std::size_t first = 0; first < lines.size();) {
        // Batches of every size up to the most, and a point left as it was
        // where a line is none.
        const std::size_t count = std::min<std::size_t>(1 + random() % 64, lines.size() - first);
        std::vector<std::string_view> batch(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                            lines.begin() + static_cast<std::ptrdiff_t>(first + count));
        std::vector<SpectrumPoint> got(count, SpectrumPoint {-7, -7});
        const std::uint64_t read = reader.ReadBatch(batch.data(), count, got.data());
        for (std::size_t k = 0; k < count; ++k) {
            SpectrumPoint expected {-7, -7};
            ASSERT_EQ((read >> k) & 1, ReadPoint(batch[k], expected) ? 1u : 0u) << '"' << batch[k] << '"';
            ASSERT_NO_FATAL_FAILURE(AssertSamePoint(got[k], expected, batch[k]));
        }
        first += count;
    }
}

TEST(PointReader, ReadsBlankAndEmptyLinesAsNone)
{
    PointReader reader;
    for (const std::string line : {"1234.567890\t0.123456", "", "                    ", "1234.567890\t0.123456"})
        ExpectReadsAsReadPoint(reader, line);
}

// Which lines a layout is learned from, and which lines are then in it.
TEST(PointLayout, LearnsOnlyLinesItReadsExactly)
{
    struct Case {
        const char* line;
        bool learned;
    };
    const Case cases[] = {
        {"3627.330200\t0.429230", true},
        {"-3627.3302, -0.4292305", true},
        {"123456789012345 12", true},
        {"1234567890123456 12", false},  // 16 digits
        {"3627.3302\t4.2923e-01", false},
        {"3627.33 0.42923", false},                       // 15 bytes
        {"3627.330200000000\t0.429230000000000", false},  // 35 bytes
        {"        3627.3302 0.42", false},                // x past the first 16 bytes
    };
    for (const Case& c : cases) {
        PointLayout layout;
        EXPECT_EQ(layout.Learn(c.line), c.learned) << c.line;
    }
}

TEST(PointLayout, ReadsOnlyLinesInIt)
{
    if (!CanReadByLayout())
        GTEST_SKIP() << "lines are read by their layout only with SSE4.1";
    PointLayout layout;
    ASSERT_TRUE(layout.Learn("3627.330200\t0.429230"));
    double y = 0;
    EXPECT_EQ(ReadByLayout(layout, "0001.000001\t9.999999", y), 1.000001);
    EXPECT_EQ(y, 9.999999);
    for (const char* other :
         {"3627.33020x\t0.429230", "3627.330200 0.429230", "3627.3302000\t.429230", "-627.330200\t0.429230"})
        EXPECT_TRUE(std::isnan(ReadByLayout(layout, other, y))) << other;
}

#if defined(__x86_64__)
// Each way of reading a run, on lines of every layout learned, now and then
// one not in it: the points that each line read alone gives, up to the
// first line not in the layout.
TEST(PointLayout, RunsReadAsEachLineAlone)
{
    using ReadRun = std::size_t (*)(const PointLayout&, const std::string_view*, std::size_t, SpectrumPoint*);
    struct Way {
        const char* name;
        bool usable;
        ReadRun read;
    };
    const Way ways[] = {{"SSE4.1", CanReadByLayout(), ReadRunByLayoutSse41},
                        {"AVX2", CanReadByLayout() && CanReadRunsWithAvx2(), ReadRunByLayoutAvx2}};
    std::mt19937_64 random(5);
    for (const Way& way : ways) {
        if (!way.usable)
            continue;
        SCOPED_TRACE(way.name);
        for (int round = 0; round < 400; ++round) {
            PointLayout layout;
            const std::string& shape = kLayouts[random() % kLayouts.size()];
            if (!layout.Learn(Filled(shape, random)))
                continue;
            std::vector<std::string> texts;
            for (int i = 0; i < 64; ++i) {
                const std::string line = Filled(shape, random);
                texts.push_back(random() % 32 == 0 ? Changed(line, random) : line);
            }
            const std::vector<std::string_view> lines(texts.begin(), texts.end());
            std::vector<SpectrumPoint> points(lines.size());
            const std::size_t read = way.read(layout, lines.data(), lines.size(), points.data());
            std::size_t expected = 0;
            for (SpectrumPoint alone; expected < lines.size(); ++expected) {
                alone.x = ReadByLayout(layout, lines[expected], alone.y);
                if (std::isnan(alone.x))
                    break;
                ASSERT_NO_FATAL_FAILURE(AssertSamePoint(points[expected], alone, lines[expected]));
            }
            ASSERT_EQ(read, expected);
        }
    }
}
#endif
