// spectrel-decimate run as a program: exit statuses, the bytes it writes,
// its messages, and the files it writes and refuses to write.

#include "run_program.h"
#include "spectra.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Starts the built spectrel-decimate as a process of its own and compares exit status, standard
// output, messages and files. Decimate passes the arguments on and by default gives the program an
// empty standard input. The statuses follow one scheme: 0 when the whole run worked, 1 when an
// input or output failed, and 2 for a wrong command line. Expected outputs are either short and
// written out by hand or come from SavedByDocument.
ProgramRun Decimate(const Args& args, const std::string& in = "/dev/null", const std::string& out = "",
                    OutputMode outMode = OutputMode::replace)
{
    return RunProgram(SPECTREL_DECIMATE_PROGRAM, args, in, out, outMode);
}

// Output starts after the #DATA line, with the first data line and then each Nth one after it: -n
// 2 keeps A, C and E, and -n 3 keeps A and D.
const std::string kSpectrum = "Title\n#DATA\nA\nB\nC\nD\nE\n";

TEST(DecimateProgram, BadCommandLinesAreUsageErrors)
{
    struct Case {
        Args args;
        std::string says;
    };
    // The bounds are tried from both sides: 0 and -1 lie below the range, 2147483648 is one above
    // the largest int, and 99999999999 is far beyond it. "-1" after -n must be read as its value,
    // not as an option.
    const std::vector<Case> cases = {
        {{"-n", "0", "x.asc"}, "-n must be at least 1, not '0'"},
        {{"-n", "-1", "x.asc"}, "-n must be at least 1, not '-1'"},
        {{"-n", "abc", "x.asc"}, "-n takes a whole number from 1 up, not 'abc'"},
        {{"-n", "1.5", "x.asc"}, "-n takes a whole number from 1 up, not '1.5'"},
        {{"-n", "", "x.asc"}, "-n needs a whole number from 1 up, and its value is empty"},
        {{"-n", "99999999999", "x.asc"}, "-n must be at most 2147483647, not '99999999999'"},
        {{"-n", "2147483648", "x.asc"}, "-n must be at most 2147483647"},
        {{"-n", " 5", "x.asc"}, "-n takes a whole number from 1 up, not ' 5'"},
        {{"x.asc", "-n"}, "-n needs a value"},
        {{}, "no INPUT given"},
        {{"-x", "x.asc"}, "unknown option '-x'"},
        {{"a.asc", "b.asc"}, "more than one INPUT needs -d DIR"},
        {{"-o", "out.asc", "-d", "dir", "x.asc"}, "-o and -d cannot be used together"},
        {{"-d", "dir", "-"}, "standard input ('-') has no file name to write under -d"},
        {{"-n", "2", "-n", "3", "x.asc"}, "-n is given more than once"},
        {{"-j", "0", "x.asc"}, "-j must be at least 1, not '0'"},
        {{"-j", "two", "x.asc"}, "-j takes a whole number from 1 up, not 'two'"},
        {{"x.asc", "-j"}, "-j needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ProgramRun run = Decimate(c.args);
        EXPECT_EQ(run.status, 2);
        // Standard output stays empty, so a command that reads from it never takes the complaint
        // for data.
        EXPECT_EQ(run.out, "");
        // Searched for, not compared whole, since the hint about --help follows in the same text.
        EXPECT_NE(run.err.find("spectrel-decimate: " + c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'spectrel-decimate --help'."), std::string::npos);
    }
}

TEST(DecimateProgram, HelpAndVersion)
{
    const ProgramRun help = Decimate({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: spectrel-decimate [-n N] [-j J] INPUT\n")) << help.out;
    EXPECT_NE(help.out.find("-d DIR"), std::string::npos);
    EXPECT_NE(help.out.find("-j J        convert on J threads"), std::string::npos);
    EXPECT_EQ(Decimate({"-h"}).out, help.out);
    const ProgramRun version = Decimate({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("spectrel-decimate ") + SPECTREL_EXPECTED_VERSION + "\n");
}

// The bytes on standard output are those the document's save writes.
TEST(DecimateProgram, WritesWhatTheDocumentSaves)
{
    const TempDir dir;
    struct Input {
        const char* name;
        std::string bytes;
    };
    // Besides both kinds of line ends, the list has a file without the #DATA marker and one with
    // no bytes, both of which must still end with status 0.
    const std::vector<Input> inputs = {
        {"plain.asc", PlainSpectrum(20000, false)}, {"crlf.asc", PlainSpectrum(20000, true)},
        {"mixed1.asc", MixedSpectrum(3000, 1)},     {"mixed2.asc", MixedSpectrum(3000, 2)},
        {"nomarker.asc", "just\nsome\nlines\n"},    {"empty.asc", ""},
    };
    for (const Input& input : inputs) {
        const std::string path = dir.Write(input.name, input.bytes);
        for (int keepEvery : {1, 2, 16, 1000}) {
            SCOPED_TRACE(std::string(input.name) + ", N " + std::to_string(keepEvery));
            const ProgramRun run = Decimate({"-n", std::to_string(keepEvery), path});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            // The expected bytes are worked out in the test process from the same input, so the
            // program and the document's save are held to one result.
            EXPECT_EQ(run.out, SavedByDocument(input.bytes, keepEvery));
        }
    }
}

TEST(DecimateProgram, DefaultIntervalIsSixteenAndStandardInputIsDash)
{
    const TempDir dir;
    const std::string input = PlainSpectrum(100, false);
    const std::string path = dir.Write("in.asc", input);
    const ProgramRun fromFile = Decimate({path});
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, SavedByDocument(input, 16));
    // Here the path is handed over as the program's standard input; the program itself sees just
    // the dash.
    const ProgramRun fromStdin = Decimate({"-"}, path);
    EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, fromFile.out);
    // After "--" nothing more is read as an option.
    const ProgramRun afterDashes = Decimate({"-n", "4", "--", path});
    EXPECT_EQ(afterDashes.out, SavedByDocument(input, 4));
    // A dash after -o means standard output, so the result is the same as without -o.
    EXPECT_EQ(Decimate({"-o", "-", path}).out, fromFile.out);
}

TEST(DecimateProgram, OutputFileReplacesSafely)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", kSpectrum);
    const std::string output = dir.Write("out.asc", "old\n");
    ::chmod(output.c_str(), 0640);
    const ProgramRun run = Decimate({"-n", "2", "-o", output, input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(output), "A\nC\nE\n");
    struct stat info {};
    ::stat(output.c_str(), &info);
    // The mode set before the run must outlast the replacement, even if the new content was
    // written to another file first.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Just the input and the output are in the folder; a temporary file left behind would make it
    // 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// Like Spectrel's Save: the input is read whole before it is replaced.
TEST(DecimateProgram, OutputFileMayBeItsOwnInput)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", kSpectrum);
    // If the output were emptied before the input had been read, nothing would be left to convert.
    const ProgramRun run = Decimate({"-n", "2", "-o", input, input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(input), "A\nC\nE\n");
}

TEST(DecimateProgram, FolderOutputKeepsFileNames)
{
    const TempDir dir;
    fs::create_directory(dir.Path() / "in");
    fs::create_directory(dir.Path() / "out");
    const std::string a = dir.Write("in/a.asc", kSpectrum);
    const std::string b = dir.Write("in/b.txt", "#DATA\n1\n2\n3\n");
    const ProgramRun run = Decimate({"-n", "3", "-d", dir / "out", a, b});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / "out/a.asc"), "A\nD\n");
    // This input has three data lines, and with -n 3 the next one kept would be the fourth, so the
    // first stands alone.
    EXPECT_EQ(ReadBytes(dir / "out/b.txt"), "1\n");
    EXPECT_EQ(ReadBytes(a), kSpectrum);
}

// Every failing input gets its message; the others are still converted.
TEST(DecimateProgram, FailingInputsAreReportedAndTheOthersConverted)
{
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    fs::create_directory(dir.Path() / "folder.asc");
    const std::string good = dir.Write("good.asc", kSpectrum);
    const std::string other = dir.Write("other.asc", "#DATA\nX\n");
    // The two bad inputs stand between the good ones, so other.asc shows that the run went on
    // after a failure.
    const ProgramRun run =
        Decimate({"-n", "2", "-d", dir / "out", good, dir / "missing.asc", dir / "folder.asc", other});
    // One failed input is enough for status 1, although two others were converted.
    EXPECT_EQ(run.status, 1);
    // The messages come in the order of the inputs, one line for each that failed.
    EXPECT_EQ(run.err,
              dir / "missing.asc" + " was not found.\n" + "Access to " + dir / "folder.asc" + " was denied.\n");
    EXPECT_EQ(ReadBytes(dir / "out/good.asc"), "A\nC\nE\n");
    EXPECT_EQ(ReadBytes(dir / "out/other.asc"), "X\n");
    EXPECT_FALSE(fs::exists(dir / "out/missing.asc"));
}

TEST(DecimateProgram, MessagesNameFullPaths)
{
    const TempDir dir;
    // Both the folder and the input are missing; the message expected is the one about the input.
    const ProgramRun run = Decimate({"-d", "no/such/folder", "x.asc"});
    EXPECT_EQ(run.status, 1);
    // The input was given as a relative name, but the message puts the current folder in front of
    // it.
    EXPECT_EQ(run.err, fs::current_path().string() + "/x.asc was not found.\n");
    const std::string input = dir.Write("x.asc", kSpectrum);
    const ProgramRun noFolder = Decimate({"-d", dir / "no/such", input});
    EXPECT_EQ(noFolder.status, 1);
    // Now the input exists, and the message names the output file that could not be made, not the
    // folder.
    EXPECT_EQ(noFolder.err, dir / "no/such/x.asc" + " contains an invalid path.\n");
}

TEST(DecimateProgram, FolderOutputNeverWritesOverAnInput)
{
    const TempDir dir;
    fs::create_directory(dir.Path() / "in");
    fs::create_directory(dir.Path() / "out");
    const std::string a = dir.Write("in/a.asc", kSpectrum);
    const std::string b = dir.Write("in/b.asc", kSpectrum);
    const std::string c = dir.Write("c.asc", kSpectrum);
    // out/b.asc is another name of in/b.asc.
    fs::create_symlink(b, dir / "out/b.asc");
    // Writing a.asc into its own folder would land on the input itself.
    const ProgramRun run = Decimate({"-n", "2", "-d", dir / "in", a});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Refusing to write over the input " + a + ".\n");
    EXPECT_EQ(ReadBytes(a), kSpectrum);

    // c.asc goes first and is converted. For b.asc the output path is a link that leads back to
    // the input, so comparing the paths as text would miss it.
    const ProgramRun linked = Decimate({"-n", "2", "-d", dir / "out", c, b});
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(linked.err, "Refusing to write over the input " + dir / "out/b.asc" + ".\n");
    EXPECT_EQ(ReadBytes(b), kSpectrum);
    // The link must still be a link, not replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(dir / "out/b.asc"));
    EXPECT_EQ(ReadBytes(dir / "out/c.asc"), "A\nC\nE\n");

    // Two inputs of the same name: the second would replace the first's output.
    fs::create_directory(dir.Path() / "again");
    // The second path is another spelling of the first and gives the same output name, a.asc. The
    // first output has to stay as it was written.
    const ProgramRun twice = Decimate({"-n", "2", "-d", dir / "again", a, dir / "in/../in/a.asc"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "Refusing to write over " + dir / "again/a.asc" + ", the output of an earlier input.\n");
    EXPECT_EQ(ReadBytes(dir / "again/a.asc"), "A\nC\nE\n");
}

// `spectrel-decimate x.asc >> x.asc` would read its own output back.
TEST(DecimateProgram, StandardOutputIsNeverTheInput)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", kSpectrum);
    // The program is given no output name here, so it has to find out that its standard output is
    // the file it reads.
    const ProgramRun run = Decimate({input}, "/dev/null", input, OutputMode::append);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Refusing to write standard output over the input " + input + ".\n");
    EXPECT_EQ(ReadBytes(input), kSpectrum);
    // Now neither side has a name: standard input and standard output are both the same file, and
    // the message says "standard input" in place of a path.
    const ProgramRun fromStdin = Decimate({"-"}, input, input, OutputMode::append);
    EXPECT_EQ(fromStdin.status, 1);
    EXPECT_EQ(fromStdin.err, "Refusing to write standard output over the input standard input.\n");
    EXPECT_EQ(ReadBytes(input), kSpectrum);
}

TEST(DecimateProgram, FullStandardOutputIsReported)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", kSpectrum);
    // On Linux, /dev/full answers each write with "no space left", so a full disk can be tried
    // without filling one.
    const ProgramRun run = Decimate({"-n", "1", input}, "/dev/null", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Disk full while accessing standard output.\n");
}

}  // namespace
