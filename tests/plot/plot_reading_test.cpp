// The plotting tool's reading of a file: data lines as points, the header's
// labels, and the words it shows.

#include "plot/axis_ticks.h"
#include "plot/header_labels.h"
#include "plot/legend_text.h"
#include "plot/number_pair.h"
#include "file_reading.h"
#include "plot/thinning_error.h"

#include "cmemfile.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Text is followed from single lines to whole files and then to the words shown on the plot.
// ReadPoint is checked first, by a table and against strtod, because the later test of many
// batches uses it as the reference for ReadSpectrum. Whole files are read from memory through
// CMemFile, with data lines numbered from 0 after the marker, bad and blank ones included. The
// last tests take header labels, legend texts and axis ticks, which need no spectrum.
struct PointCase {
    const char* line;
    bool reads;
    double x;
    double y;
};

// Between the numbers go blanks and tabs with at most one comma or semicolon among them. A value
// too large for a double is refused rather than read as infinity. A carriage return is no blank
// here, so whoever splits a CR LF file into lines must take it off before calling ReadPoint.
const PointCase kPointCases[] = {
    {"3999.999922\t0.019200", true, 3999.999922, 0.0192},
    {"4000 0.5", true, 4000, 0.5},
    {"  4000   0.5  ", true, 4000, 0.5},
    {"\t4000\t\t0.5\t", true, 4000, 0.5},
    {"4000,0.5", true, 4000, 0.5},
    {"4000 , 0.5", true, 4000, 0.5},
    {"4000;0.5", true, 4000, 0.5},
    {"4000\t;\t0.5", true, 4000, 0.5},
    {"-1.5 +2.25", true, -1.5, 2.25},
    {"+.5 -5.", true, 0.5, -5},
    {"1e3 2.5E-3", true, 1000, 0.0025},
    {"1.0e+2 -3E2", true, 100, -300},
    {"0.000000000000000000000000001 1", true, 1e-27, 1},
    {"12345678901234567890123 1", true, 12345678901234567890123.0, 1},
    {"4000,5;0,12", false, 0, 0},  // a decimal comma: three numbers
    {"4000,,0.5", false, 0, 0},
    {"4000;;0.5", false, 0, 0},
    {"4000", false, 0, 0},
    {"4000 0.5 7", false, 0, 0},
    {"4000 0.5x", false, 0, 0},
    {"40a0 0.5", false, 0, 0},
    {"4000 1e", false, 0, 0},
    {"4000 1e+", false, 0, 0},
    {"--1 2", false, 0, 0},
    {"+-1 2", false, 0, 0},
    {". 2", false, 0, 0},
    {"1.2.3 4", false, 0, 0},  // one point to a number
    {"4000. .5", true, 4000, 0.5},
    {"inf 2", false, 0, 0},
    {"1 nan", false, 0, 0},
    {"1e999 2", false, 0, 0},
    {"0x10 2", false, 0, 0},
    {"##XUNITS=1/CM", false, 0, 0},
    {"", false, 0, 0},
    {"   ", false, 0, 0},
    {"4000 0.5\r", false, 0, 0},
};

TEST(PlotReadPoint, FollowsTheLineRule)
{
    for (const PointCase& c : kPointCases) {
        // No row holds -7, so a value still there afterwards shows that a failed read did not
        // write to the point.
        SpectrumPoint point {-7, -7};
        EXPECT_EQ(ReadPoint(c.line, point), c.reads) << '"' << c.line << '"';
        if (c.reads) {
            EXPECT_EQ(point.x, c.x) << c.line;
            EXPECT_EQ(point.y, c.y) << c.line;
        } else {
            EXPECT_EQ(point.x, -7) << "untouched: " << c.line;
        }
    }
}

// The fast way of reading decimals must round exactly as strtod does.
TEST(PlotReadPoint, RoundsAsStrtod)
{
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 200000; ++i) {
        // From 1 to 20 digits, so many numbers have more than the 53 bits of a double can hold and
        // need correct rounding; the point may come before the first digit or after the last.
        const std::string digits = std::to_string(random()).substr(0, random() % 20 + 1);
        const std::size_t pointAt = random() % (digits.size() + 1);
        std::string number;
        if (random() % 2 == 0)
            number.push_back('-');
        number.append(digits, 0, pointAt).append(1, '.').append(digits, pointAt);
        // Exponents run from -30 to 29, which with at most 20 digits keeps the values well inside
        // the range of double, so each line must read.
        if (random() % 4 == 0)
            number.append(1, 'e').append(std::to_string(static_cast<int>(random() % 60) - 30));
        std::string line = number;
        line.append(1, '\t').append(number);
        SpectrumPoint point;
        ASSERT_TRUE(ReadPoint(line, point)) << line;
        const double expected = std::strtod(number.c_str(), nullptr);
        ASSERT_EQ(point.x, expected) << number;
        ASSERT_EQ(point.y, expected) << number;
    }
}

// Blank lines are told apart from unreadable ones because they take a place among the data lines
// but are not counted as bad.
TEST(PlotReadPoint, BlankLinesAreOnlyBlanksAndTabs)
{
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine(" \t "));
    EXPECT_FALSE(IsBlankLine(" x "));
}

SpectrumReading Read(const std::string& bytes, int keepEvery = 4)
{
    CMemFile file(bytes);
    ReadingRequest request;
    request.keepEvery = keepEvery;
    return ReadSpectrum(file, request);
}

// Header lines, blank and unreadable lines, the marker rule and CR LF.
TEST(PlotReadSpectrum, TakesTheDataLinesOfTheDocumentRule)
{
    const SpectrumReading reading = Read(
        "1 1\r\n##TITLE=Film\r\n##XUNITS=1/CM\r\n#DATA\r\n"
        "10 1\r\n\r\nnot a point\r\n#DATA again\r\n9;2\r\n8,3\r\n7 x\r\n6 4\r\n5 5");
    EXPECT_EQ(reading.labels.title, "Film");
    EXPECT_EQ(reading.labels.xUnits, "1/CM");
    EXPECT_EQ(reading.labels.yUnits, "");
    EXPECT_EQ(reading.dataLines, 8u);  // the second marker line is none
    EXPECT_EQ(reading.unreadable, 2u);
    EXPECT_EQ(reading.firstUnreadable, 2u);
    EXPECT_EQ(reading.all.Count(), 5u);
    EXPECT_EQ(reading.all.MinX(), 5);
    EXPECT_EQ(reading.all.MaxY(), 5);
    // Data lines 0 and 4 (of 8) are kept: "10 1" and "8,3".
    ASSERT_EQ(reading.kept.Count(), 2u);
    EXPECT_EQ(reading.kept.Points()[1].x, 8);
}

// A spectrum of many batches, read on the parsing threads, comes out as
// reading its lines one by one does.
TEST(PlotReadSpectrum, ManyBatchesReadAsLineByLine)
{
    std::string text = "#DATA\n";
    std::vector<std::string> lines;
    for (int i = 0; i < 300000; ++i) {
        std::string line = std::to_string(4000 - i * 0.01) + "\t" + std::to_string(i % 1000 * 7919 % 1000 * 0.001);
        // Bad lines start at 5 and blank ones at 17, and the odd spacings make some fall on kept
        // lines: 149600 is bad and 150080 blank, both multiples of 16. So 18748 points are kept
        // out of 18750 places.
        if (i % 9973 == 5)
            line = "bad " + std::to_string(i);
        else if (i % 50021 == 17)
            line.clear();
        text.append(line).append(1, '\n');
        lines.push_back(std::move(line));
    }
    const std::vector<int> intervals {2, 16, 7};
    CMemFile file(text);
    ReadingRequest request;
    request.keepEvery = 16;
    request.lossIntervals = intervals;
    const SpectrumReading reading = ReadSpectrum(file, request);

    std::uint64_t unreadable = 0;
    std::uint64_t kept = 0;
    std::vector<ThinningError> errors(intervals.begin(), intervals.end());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SpectrumPoint point;
        const bool read = ReadPoint(lines[i], point);
        unreadable += !read && !lines[i].empty() ? 1 : 0;
        kept += read && i % 16 == 0 ? 1 : 0;
        // Lines without a point are passed on as null, since leaving them out would shift the
        // places of all later kept lines.
        for (ThinningError& error : errors)
            error.Add(read ? &point : nullptr);
    }
    EXPECT_EQ(reading.dataLines, lines.size());
    EXPECT_EQ(reading.unreadable, unreadable);
    EXPECT_EQ(reading.firstUnreadable, 5u);
    EXPECT_EQ(reading.kept.Count(), kept);
    // The losses come in the order of the requested intervals; the loop below indexes by it, so
    // the sizes must agree first.
    ASSERT_EQ(reading.losses.size(), intervals.size());
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        const ThinningLoss expected = errors[k].Result();
        EXPECT_EQ(reading.losses[k].kept, expected.kept);
        EXPECT_EQ(reading.losses[k].compared, expected.compared);
        EXPECT_EQ(reading.losses[k].largest, expected.largest);
        EXPECT_EQ(reading.losses[k].largestAtX, expected.largestAtX);
        // No tolerance is allowed: a sum of doubles depends on the order of its additions, so a
        // change in how batches are combined can show up here.
        EXPECT_EQ(reading.losses[k].rms, expected.rms);
    }
}

TEST(PlotReadSpectrum, WithoutMarkerHasNoDataLines)
{
    const SpectrumReading reading = Read("##TITLE=x\n1 2\n3 4\n");
    EXPECT_EQ(reading.dataLines, 0u);
    EXPECT_EQ(reading.all.Count(), 0u);
}

struct LabelCase {
    const char* header;
    const char* title;
    const char* xLabel;
    const char* yLabel;
};

// Units that are missing give the default labels. Blanks around a title are dropped, a byte that
// is not UTF-8 becomes U+FFFD, the first of two titles wins, and a lone CR ends a line as LF does.
const LabelCase kLabelCases[] = {
    {"##TITLE=PS film\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n", "PS film", "Wavenumber (cm⁻¹)", "Absorbance"},
    {"##YUNITS=TRANSMITTANCE\n", "", "Wavenumber (cm⁻¹)", "Transmittance"},
    {"X units: 1/cm\rY units: Counts\r", "", "Wavenumber (cm⁻¹)", "Counts"},
    {"##TITLE=  bad \xFF byte\t \n", "bad \xEF\xBF\xBD byte", "Wavenumber (cm⁻¹)", "Absorbance"},
    {"##TITLE=first\n##TITLE=second\n", "first", "Wavenumber (cm⁻¹)", "Absorbance"},
    {"#DATA\n##TITLE=after the marker\n", "", "Wavenumber (cm⁻¹)", "Absorbance"},
};

TEST(PlotHeaderLabels, ComeFromTheHeaderBeforeTheMarker)
{
    for (const LabelCase& c : kLabelCases) {
        // Fed a byte at a time, as reads may split lines anywhere.
        HeaderScan scan;
        for (const char* p = c.header; *p; ++p)
            scan.Take(std::string_view(p, 1));
        // The scan is done only once it meets the marker, which all rows but the last lack; there
        // the second marker changes nothing.
        scan.Take("#DATA\n");
        EXPECT_TRUE(scan.Done());
        EXPECT_EQ(scan.Labels().title, c.title) << c.header;
        EXPECT_EQ(XAxisLabel(scan.Labels().xUnits), c.xLabel) << c.header;
        EXPECT_EQ(YAxisLabel(scan.Labels().yUnits, 0, 1.5), c.yLabel) << c.header;
    }
}

// Without units the range decides: 12 to 98 looks like percent, while a top of 2.5 is too small
// for it and 4000 too large.
TEST(PlotHeaderLabels, OrdinatesUpToAHundredLookLikePercentTransmittance)
{
    EXPECT_EQ(YAxisLabel("", 12, 98), "Transmittance (%)");
    EXPECT_EQ(YAxisLabel("", 0.01, 2.5), "Absorbance");
    EXPECT_EQ(YAxisLabel("", 0, 4000), "Absorbance");
}

TEST(PlotLegend, UsesEnglishOrdinals)
{
    // The last two digits matter, not just the last: 11 to 13 and 111 take "th", but 21 and 101
    // take "st".
    const std::pair<std::uint64_t, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},       {11, "11th"}, {12, "12th"},
        {13, "13th"},   {16, "16th"},   {21, "21st"},     {22, "22nd"},     {23, "23rd"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {1000, "1000th"}, {1002, "1002nd"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(Ordinal(n), text);
    EXPECT_EQ(AllPointsText(3734), "all 3734 points");
    EXPECT_EQ(KeptPointsText(16, 234), "every 16th: 234 points");
    EXPECT_EQ(KeptPointsText(2, 1), "every 2nd: 1 point");
    EXPECT_EQ(LinesText(12), "12 lines");
    EXPECT_EQ(LinesText(1), "1 line");
}

struct TickCase {
    double low;
    double high;
    int wanted;
    double step;
    const char* first;
    const char* last;
};

// Each step is the span divided by the wanted count, rounded up to 1, 2 or 5 times a power of ten:
// 3599.8 / 10 = 359.98 gives 500, so fewer ticks than wanted may result. Labels have as many
// decimals as the step needs, hence "0.0" for a step of 0.2.
const TickCase kTickCases[] = {
    {400.1, 3999.9, 10, 500, "500", "3500"}, {0, 1, 6, 0.2, "0.0", "1.0"},
    {-0.08, 1.71, 6, 0.5, "0.0", "1.5"},     {0.20125, 0.20195, 6, 0.0002, "0.2014", "0.2018"},
    {-30, -10, 5, 5, "-30", "-10"},          {1e5, 9e5, 4, 2e5, "200000", "800000"},
};

TEST(PlotAxisTicks, FallOnRoundNumbers)
{
    for (const TickCase& c : kTickCases) {
        EXPECT_DOUBLE_EQ(RoundStep(c.low, c.high, c.wanted), c.step) << c.low << ".." << c.high;
        const std::vector<AxisTick> ticks = RoundTicks(c.low, c.high, c.wanted);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front().label, c.first);
        EXPECT_EQ(ticks.back().label, c.last);
        for (const AxisTick& tick : ticks) {
            // A tick computed from a step such as 0.2 may miss the limit by a rounding error, so a
            // billionth of a step is allowed.
            EXPECT_GE(tick.value, c.low - 1e-9 * c.step);
            EXPECT_LE(tick.value, c.high + 1e-9 * c.step);
        }
    }
    // A range of no width has no step to take, and the result is empty rather than a single tick.
    EXPECT_TRUE(RoundTicks(1, 1, 5).empty());
}

}  // namespace
