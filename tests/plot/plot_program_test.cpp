// The plotting tool run as a user runs it: its figures, messages and exit
// status.

#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each test starts the plotting program as a process of its own and judges it from outside: exit
// status, standard output, standard error and the files it leaves. Status 0 goes with a figure
// drawn, 1 with an input that cannot be plotted or a refused output, and 2 with a bad command
// line. Files are written in a TempDir made anew for each test or table row, so no run sees
// another's output. The program and sample paths come from macros set outside the source.
const std::string kPlot = SPECTREL_PLOT_PROGRAM;
const std::string kSample = SPECTREL_SAMPLE_FILE;

TEST(PlotProgram, DrawsTheSampleAndPrintsItsLossTable)
{
    const TempDir dir;
    const ProgramRun run = RunProgram(kPlot, {"--error", "-n", "16", "-o", dir / "sample.svg", kSample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("3734 points"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n    16        234 "), std::string::npos) << run.out;
    const std::string svg = ReadBytes(dir / "sample.svg");
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    EXPECT_NE(svg.find("every 16th: 234 points"), std::string::npos);
}

struct FailureCase {
    const char* name;
    const char* bytes;
    int status;
    const char* message;
};

const FailureCase kFailureCases[] = {
    {"numbers.asc", "#DATA\n1 2\nx y\n3 4\n\n5\n", 0,
     "spectrel-plot: INPUT: 2 lines could not be read as two numbers (the first is data line 2)\n"},
    {"words.asc", "#DATA\nwavenumber absorbance\n", 1,
     "spectrel-plot: INPUT: 1 line could not be read as two numbers (the first is data line 1)\n"
     "spectrel-plot: INPUT: no data line reads as two numbers, so there is nothing to plot\n"},
    {"header.asc", "##TITLE=x\n1 2\n", 1,
     "spectrel-plot: INPUT: no data lines to plot (nothing follows a line that begins with \"#DATA\")\n"},
    {"overflow.asc", "#DATA\n4000 1e308\n3999 -1e308\n3998 0\n", 1,
     "spectrel-plot: INPUT: the ordinates run from -1e+308 to 1e+308, a span too large to plot (scale the values "
     "down first)\n"},
    {"wide.asc", "#DATA\n1.7e308 1\n-1.7e308 2\n", 1,
     "spectrel-plot: INPUT: the wavenumbers run from -1.7e+308 to 1.7e+308, a span too large to plot (scale the "
     "values down first)\n"},
    {"empty.asc", "", 1,
     "spectrel-plot: INPUT: no data lines to plot (nothing follows a line that begins with \"#DATA\")\n"},
};

TEST(PlotProgram, SaysWhatItCouldNotRead)
{
    for (const FailureCase& c : kFailureCases) {
        const TempDir dir;
        const std::string input = dir.Write(c.name, c.bytes);
        const std::string figure = dir / "figure.svg";
        const ProgramRun run = RunProgram(kPlot, {"-o", figure, input});
        std::string expected = c.message;
        // The input's path is known only once the file is written, and a message may name it more
        // than once, as for words.asc, hence the loop.
        for (std::size_t at; (at = expected.find("INPUT")) != std::string::npos;)
            expected.replace(at, 5, input);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, expected) << c.name;
        // A run that fails must not leave a figure behind, not even an empty one.
        EXPECT_EQ(std::filesystem::exists(figure), c.status == 0) << c.name;
    }
}

// Values near the ends of double: a clear message or finite figures, never
// "nan" in a figure nor "inf" or "nan" in the loss table.
TEST(PlotProgram, HugeValuesGiveNoInfinitiesInTheLossTable)
{
    const TempDir dir;
    std::string bytes = "#DATA\n";
    for (int i = 0; i < 200; ++i)
        bytes += std::to_string(4000 - i) + (i % 2 ? " -1e200\n" : " 1e200\n");
    const std::string input = dir.Write("huge.asc", bytes);
    const ProgramRun run = RunProgram(kPlot, {"--error", "-o", dir / "huge.svg", input});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* word : {"inf", "nan"})
        EXPECT_EQ(run.out.find(word), std::string::npos) << run.out;
    // Every kept point is at 1e200 and each of the 99 between them at -1e200, so the largest loss
    // is 2e200, first met at x = 3999. Over the 199 lines up to the last kept one the RMS is 2e200
    // * sqrt(99 / 199) = 1.411e200. The squares, 4e400, do not fit in a double.
    EXPECT_NE(run.out.find("     2        100       2e+200  100.000%        3999.00   1.411e+200   70.533%"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadBytes(dir / "huge.svg").find("nan"), std::string::npos);

    const std::string overflow = dir.Write("overflow.asc", "#DATA\n4000 1e308\n3999 -1e308\n3998 0\n");
    const ProgramRun refused = RunProgram(kPlot, {"--error", "-o", dir / "overflow.svg", overflow});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
}

TEST(PlotProgram, RefusesBadCommandLines)
{
    const TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-o", "figure.jpg", kSample},
        {"-o", "a.svg", kSample, kSample},
        {"--size", "50x50", kSample},
        {"--format", "pdf", kSample},
        {"-n", "0", kSample},
        {"-"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun run = RunProgram(kPlot, args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(run.err.find("Try 'spectrel-plot --help'."), std::string::npos) << run.err;
    }
}

TEST(PlotProgram, NeverWritesOverAnInput)
{
    const TempDir dir;
    // The name ends in .svg so that the output's format is acceptable and the refusal can only
    // come from the output being the input.
    const std::string input = dir.Write("spectrum.svg", "#DATA\n1 2\n3 4\n");
    const ProgramRun run = RunProgram(kPlot, {"-o", input, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("refusing to write the figure over the input"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(input), "#DATA\n1 2\n3 4\n");
}

TEST(PlotProgram, WritesAPngOfTheAskedSize)
{
    const TempDir dir;
    const ProgramRun run = RunProgram(kPlot, {"--size", "640x400", "-o", dir / "sample.png", kSample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no notes from Qt";
    const std::string png = ReadBytes(dir / "sample.png");
    // The size fields below end at byte 23, so a shorter file must stop the test here.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The size in the header chunk, big-endian.
    const auto word = [&png](std::size_t at) {
        // Without the casts a byte of 0x80 or more could be sign-extended where char is signed:
        // the width 640 is 00 00 02 80, that is 2 * 256 + 128.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // An 8-byte signature, the chunk's length and its type come first, 4 bytes each, so the width
    // starts at byte 16 and the height at 20.
    EXPECT_EQ(word(16), 640);
    EXPECT_EQ(word(20), 400);
}

}  // namespace
