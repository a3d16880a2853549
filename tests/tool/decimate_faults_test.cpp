// The converter with a failing disk under it (a file system that fails
// chosen calls, so driven in-process): it reports the failure, leaves every output file
// as it was, and goes on with the other inputs.

#include "decimate_main.h"
#include "faulty_file_system.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Calls RunDecimate inside the test process on a FaultyFileSystem that fails reads or writes of
// one chosen path. Each test writes real files, runs the converter through RunWithFault, and then
// checks the status, the messages and what is left on disk. The folder listings matter as much as
// the contents: they would show a half-written or temporary file left behind.
struct Result {
    int status;
    std::string messages;
};

Result RunWithFault(const std::vector<std::string>& args, const std::string& faultyPath, int readErrno, int writeErrno)
{
    using Call = spectrel::FaultyFileSystem::Call;
    // An errno of 0 adds no fault for that call, so a test can fail reading or writing alone.
    spectrel::FaultyFileSystem files;
    if (readErrno != 0)
        files.Add({Call::read, CString(faultyPath), readErrno, 100});
    if (writeErrno != 0)
        files.Add({Call::write, CString(faultyPath), writeErrno, 100});
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunDecimate(args, out, err, files);
    return {status, err.str()};
}

std::string Spectrum()
{
    // This line has 6 bytes, which a test below cuts off to get the expected output.
    std::string bytes = "#DATA\n";
    for (int i = 0; i < 500; ++i)
        bytes += std::to_string(i) + "\n";
    return bytes;
}

TEST(DecimateFaults, ReadErrorLeavesTheOutputAsItWas)
{
    const TempDir dir;
    const std::string input = dir.Write("bad.asc", Spectrum());
    const std::string output = dir.Write("out.asc", "precious\n");
    // The input fails while it is read, so the output named by -o must not have been touched by
    // then.
    const Result result = RunWithFault({"-n", "1", "-o", output, input}, "bad.asc", EIO, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "A hardware I/O error was reported while accessing " + input + ".\n");
    EXPECT_EQ(ReadBytes(output), "precious\n");
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string> {"bad.asc", "out.asc"}));
}

TEST(DecimateFaults, FullDiskRemovesANewOutputAndTheOthersAreConverted)
{
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    const std::string a = dir.Write("a.asc", Spectrum());
    const std::string b = dir.Write("b.asc", Spectrum());
    // The fault names the output out/a.asc, so the input a.asc is still read, and b.asc, which
    // comes after the failure, is converted.
    const Result result = RunWithFault({"-n", "1", "-d", dir / "out", a, b}, "out/a.asc", 0, ENOSPC);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "Disk full while accessing " + dir / "out/a.asc" + ".\n");
    EXPECT_EQ(FileNames(dir.Path() / "out"), (std::vector<std::string> {"b.asc"}));
    // With -n 1 each data line is kept; just the marker line is missing from the output.
    EXPECT_EQ(ReadBytes(dir / "out/b.asc"), Spectrum().substr(6));
}

TEST(DecimateFaults, FullDiskOverAnExistingOutputKeepsIt)
{
    const TempDir dir;
    const std::string input = dir.Write("in.asc", Spectrum());
    const std::string output = dir.Write("out.asc", "precious\n");
    const Result result = RunWithFault({"-n", "1", "-o", output, input}, "out.asc", 0, ENOSPC);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, "Disk full while accessing " + output + ".\n");
    EXPECT_EQ(ReadBytes(output), "precious\n");
    // No third name: whatever was written before the disk was full is gone.
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string> {"in.asc", "out.asc"}));
}

}  // namespace
