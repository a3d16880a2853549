// spectrel-decimate's outputs and inputs of every kind, the real program
// run: -o over each kind of save target, -d through a linked folder, FIFOs,
// /proc files and standard output, and a run stopped or raced.

#include "file_events.h"
#include "run_program.h"
#include "save_target_kinds.h"
#include "special_files.h"
#include "spectra.h"
#include "temp_dir.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

const std::string kSpectrum = "Title\n#DATA\nA\nB\nC\nD\nE\n";
const std::string kEverySecond = "A\nC\nE\n";

ProgramRun Decimate(const Args& args, const std::string& in = "/dev/null", const std::string& out = "")
{
    return RunProgram(SPECTREL_DECIMATE_PROGRAM, args, in, out);
}

// The caller must pass the answered id to WaitForProgram, which reaps the process. `capture` is a
// folder apart from the one under test, so that the program's stdout and stderr files do not show
// up in checks on that folder's names.
pid_t StartDecimate(const Args& args, const TempDir& capture)
{
    return StartProgram(SPECTREL_DECIMATE_PROGRAM, args, "/dev/null", capture / "stdout", capture / "stderr");
}

TEST(DecimateTargets, EveryKindOfOutputGetsTheBytesAndKeepsWhatItIs)
{
    const TempDir inputs;
    // The input has a folder of its own, so each `dir` below holds just what the kind prepared and
    // what the converter left there.
    const std::string input = inputs.Write("in.asc", kSpectrum);
    for (const SaveTargetKind& kind : SaveTargetKinds()) {
        SCOPED_TRACE(kind.name);
        const TempDir dir;
        const std::string target = kind.prepare(dir);
        const ProgramRun run = Decimate({"-n", "2", "-o", target, input});
        EXPECT_EQ(run.status, 0) << run.err;
        kind.check(dir, kEverySecond);
        // A temporary file left beside the target would show here even when the bytes in the
        // target are right.
        EXPECT_EQ(HiddenNames(dir), std::vector<std::string>());
    }
}

TEST(DecimateTargets, AFolderAfterALinkIsTheFolderTheSystemNames)
{
    const TempDir dir;
    // The system follows the link before it applies "..", so "link/.." is the parent of
    // elsewhere/sub, which is elsewhere. Dropping "link/.." as text would give `dir` instead.
    fs::create_directories(dir.Path() / "elsewhere/sub");
    fs::create_directory_symlink(dir / "elsewhere/sub", dir / "link");
    const std::string input = dir.Write("in.asc", kSpectrum);
    const ProgramRun run = Decimate({"-n", "2", "-d", dir / "link/..", input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir / "elsewhere/in.asc"), kEverySecond);
    EXPECT_EQ(ReadBytes(input), kSpectrum);  // "dir/link/.." folded would be the input's own folder
}

TEST(DecimateTargets, AFifoWithoutAReaderFailsAtOnceWithAClearMessage)
{
    const TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // A plain blocking open of a FIFO for writing waits until a reader comes, and Decimate waits
    // without a time limit, so a converter that opened it that way would hang here.
    const ProgramRun run = Decimate({"-o", dir / "fifo", dir.Write("in.asc", kSpectrum)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Nothing reads from the FIFO " + dir / "fifo" + ": start its reader first.\n");
}

TEST(DecimateTargets, AFifoWhoseReaderGoesIsAFailureNotASignal)
{
    const TempDir dir;
    const TempDir capture;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // One data line of 1,048,576 bytes is more than a pipe's usual capacity on Linux (65,536
    // bytes), so the converter cannot finish before the reader closes.
    const std::string input = dir.Write("in.asc", "#DATA\n" + std::string(1 << 20, 'x') + "\n");
    // The read end is opened before the converter starts, or the converter would find no reader.
    // O_NONBLOCK lets this open return without a writer. O_CLOEXEC keeps the child from inheriting
    // the read end: with a copy still open there, closing this one would not break the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const pid_t pid = StartDecimate({"-n", "1", "-o", fifo, input}, capture);
    // Its first bytes are in: the rest, far more than the FIFO holds, waits.
    EXPECT_TRUE(WaitReady(reader, POLLIN)) << "no output reached the FIFO";
    ::close(reader);
    int signalNumber = 0;
    // A write to a pipe without readers raises SIGPIPE, which kills a process by default. Exit
    // status 1 with signal number 0 shows that the program ended by itself and reported the
    // failure.
    EXPECT_EQ(WaitForProgram(pid, &signalNumber), 1);
    EXPECT_EQ(signalNumber, 0);
    EXPECT_EQ(ReadBytes(capture / "stderr"),
              "The reader of " + fifo + " stopped reading before the output was complete.\n");
}

TEST(DecimateTargets, StandardOutputByNameIsWrittenInPlace)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", kSpectrum);
    const std::string out = dir.Write("out.txt", "earlier output that is longer\n");
    struct stat before {};
    ::stat(out.c_str(), &before);
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        // RunProgram opens `out` with O_TRUNC as the program's descriptor 1, so each round starts
        // from an empty file and all three names lead to that same file.
        const ProgramRun run = Decimate({"-n", "2", "-o", name, input}, "/dev/null", out);
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat after {};
        ::stat(out.c_str(), &after);
        // An unchanged inode number means the file was written through its existing entry; a new
        // file renamed over it would have another number.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ReadBytes(out), kEverySecond);
        EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    }
}

TEST(DecimateTargets, FifoInputsReadLikeTheDocument)
{
    const TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string spectrum = MixedSpectrum(3000, 7);
    {
        // The writer lives only in this block, because the run after it needs the FIFO without
        // one.
        const FifoWriter writer(fifo, spectrum);
        const ProgramRun run = Decimate({"-n", "3", fifo});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, SavedByDocument(spectrum, 3));
    }
    const ProgramRun alone = Decimate({"-n", "3", fifo});  // no writer: empty at once
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.out, "");
}

TEST(DecimateTargets, AProcFileReadsItsBytes)
{
    // The text is placed in a process's environment, where the first line, "S=", is the variable's
    // name and the rest its value. /proc gives such files a size of 0, so a reader that trusted
    // the size would find nothing.
    const std::string variable = "S=\n#DATA\nA\nB\n";
    const ProcessWithEnvironment process(variable);
    const ProgramRun run = Decimate({"-n", "1", process.EnvironPath()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The kernel ends each variable with a NUL byte. It follows "B\n", so it counts as a last data
    // line without a line end, and the output adds the newline.
    EXPECT_EQ(run.out, std::string("A\nB\n") + '\0' + '\n');
    EXPECT_EQ(run.out, SavedByDocument(variable + '\0', 1));
}

// The converter stopped by a signal while it writes: a new output is not
// there, an existing one is as it was, and no temporary file is left.
TEST(DecimateTargets, AStoppedConversionLeavesNoPartOfItsOutput)
{
    struct Case {
        const char* name;
        int signalNumber;
        bool outputExists;
    };
    // SIGKILL cannot be caught, so no cleanup code of the converter runs in that case. A named
    // temporary file would stay in the folder and fail the check of names below.
    const std::vector<Case> cases = {
        {"SIGTERM, new output", SIGTERM, false},
        {"SIGINT, new output", SIGINT, false},
        {"SIGHUP, existing output", SIGHUP, true},
        {"SIGKILL, new output", SIGKILL, false},
    };
    // Two data lines of 300,000 bytes: the first is complete long before the input stops, so the
    // converter has something to write while it still waits for more.
    const std::string head = "#DATA\n" + std::string(300000, '1').append("\n") + std::string(300000, '2') + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const TempDir capture;
        const std::string fifo = capture / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        const std::string output = dir / "out.asc";
        if (c.outputExists)
            dir.Write("out.asc", "precious\n");
        // This end is never read. It lets the blocking open for writing on the next line return at
        // once, and it keeps the test from getting SIGPIPE should the converter end early.
        const int keep = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        // The output's temporary file, named or not, is written in its folder.
        FileEvents outputWrites(dir.Path().string(), IN_MODIFY);
        ::fcntl(writer, F_SETFL, O_NONBLOCK);
        // The watch is set before the start, so the first write cannot be missed, and after
        // "precious" was written, so that write is not taken for the converter's.
        const pid_t pid = StartDecimate({"-n", "1", "-o", output, fifo}, capture);
        // Some output gets written; the input never ends.
        for (std::size_t done = 0; done < head.size();) {
            // The descriptor does not block: a full FIFO gives -1, and the loop then waits for
            // room. A partial write moves `done` on by what was taken.
            const ssize_t n = ::write(writer, head.data() + done, head.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (!WaitReady(writer, POLLOUT)) {
                ADD_FAILURE() << "the converter stopped reading its input";
                break;
            }
        }
        // The signal is sent only once output was written. The test still holds the write end, so
        // the converter has seen no end of input and cannot have finished.
        EXPECT_TRUE(outputWrites.Next("the converter's first output"));
        ::kill(pid, c.signalNumber);
        int signalNumber = 0;
        // -1 together with the signal's own number means the process died of that signal; a
        // handler that cleaned up and then called exit would fail here.
        EXPECT_EQ(WaitForProgram(pid, &signalNumber), -1);
        EXPECT_EQ(signalNumber, c.signalNumber);
        ::close(writer);
        ::close(keep);
        EXPECT_EQ(FileNames(dir.Path()),
                  c.outputExists ? std::vector<std::string> {"out.asc"} : std::vector<std::string>());
        if (c.outputExists) {
            EXPECT_EQ(ReadBytes(output), "precious\n");
        }
    }
}

TEST(DecimateTargets, TwoConversionsRacingOntoANewOutputBothSucceed)
{
    const TempDir dir;
    // The inputs differ in shape, one very long line against many short ones, so a mixture of the
    // two outputs would equal neither `a.out` nor `b.out`.
    const std::string first = dir.Write("first.asc", "#DATA\n" + std::string(200000, 'f') + "\n");
    const std::string second = dir.Write("second.asc", PlainSpectrum(20000, false));
    const ProgramRun a = Decimate({"-n", "1", first});
    const ProgramRun b = Decimate({"-n", "1", second});
    // Who wins depends on timing, so the race is repeated, each round in a new folder where the
    // target does not exist yet.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const TempDir out;
        const TempDir capture1;
        const TempDir capture2;
        const std::string target = out / "race.asc";
        const pid_t one = StartDecimate({"-n", "1", "-o", target, first}, capture1);
        const pid_t two = StartDecimate({"-n", "1", "-o", target, second}, capture2);
        EXPECT_EQ(WaitForProgram(one), 0) << ReadBytes(capture1 / "stderr");
        EXPECT_EQ(WaitForProgram(two), 0) << ReadBytes(capture2 / "stderr");
        const std::string bytes = ReadBytes(target);
        // Either program may name its output last, but the file must be one whole output.
        EXPECT_TRUE(bytes == a.out || bytes == b.out);
        EXPECT_EQ(FileNames(out.Path()), std::vector<std::string> {"race.asc"});
    }
}

}  // namespace
