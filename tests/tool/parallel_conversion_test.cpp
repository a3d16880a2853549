// The converter in parallel gives the bytes and the messages of the
// sequential one: a large input converted in byte ranges of a few bytes on
// 1 to 8 threads, and many inputs of -d side by side, failures among them;
// an input cut short while it is converted fails with a message.

#include "decimate_main.h"
#include "failing_read.h"
#include "faulty_file_system.h"
#include "mapped_input.h"
#include "parallel_conversion.h"
#include "run_program.h"
#include "spectra.h"
#include "temp_dir.h"

#include "core/store_rule.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using spectrel::ByteCount;
using spectrel::ByteOffset;
using Args = std::vector<std::string>;

std::string Sequential(const std::string& input, int keepEvery)
{
    CMemFile in(input);
    CMemFile out;
    CArchive load(&in, CArchive::load);
    CArchive store(&out, CArchive::store);
    StoreEveryNthDataLine(load, store, keepEvery);
    store.Close();
    return out.Bytes();
}

spectrel::FileSource Source(const std::string& input, spectrel::ReadAt read = {})
{
    return {read ? read : spectrel::ReadFromMemory(input), ByteCount(static_cast<std::int64_t>(input.size())),
            "/data/in.asc"};
}

// `heldBytes` 0 makes every chunk too large to hold: the file is converted
// on one thread instead.
ChunkedConversion InChunks(std::size_t threads, std::int64_t chunkBytes, std::size_t bufferBytes,
                           std::int64_t heldBytes = std::int64_t {1} << 20)
{
    ChunkedConversion how;
    how.threads = threads;
    how.chunkBytes = ByteCount(chunkBytes);
    how.bufferBytes = bufferBytes;
    how.heldChunkBytes = ByteCount(heldBytes);
    return how;
}

std::string Chunked(const std::string& input, int keepEvery, const ChunkedConversion& how)
{
    CMemFile out;
    ConvertInChunks(Source(input), out, keepEvery, how);
    return out.Bytes();
}

// A file whose writes fail once it holds `limit` bytes.
class FullFile : public CMemFile {
public:
    explicit FullFile(std::size_t limit) : m_limit(limit) {}
    void Write(const void* buffer, std::size_t count) override
    {
        if (Bytes().size() + count > m_limit)
            throw CFileException(CFileException::diskFull, ENOSPC, "/data/out.asc");
        CMemFile::Write(buffer, count);
    }

private:
    std::size_t m_limit;
};

ProgramRun Decimate(const Args& args)
{
    return RunProgram(SPECTREL_DECIMATE_PROGRAM, args);
}

}  // namespace

TEST(ParallelConversion, ChunksGiveTheSequentialBytesForEveryThreadCount)
{
    struct Input {
        const char* name;
        std::string bytes;
    };
    const Input inputs[] = {
        {"no marker", "a\nb\r\nc\n"},
        {"marker last", "h\r\n#DATA\r"},
        {"marker in lone CR", "h\r#DATA\rA\rB\nC\r\rD\nE"},
        {"later markers", "#DATA\nA\n#DATA\nB\n#DATAX\r\nC\n#DATA\nD\n"},
        {"long line", "#DATA\n" + std::string(500, 'x') + "\r\nA\nB\n" + std::string(90, 'y')},
        {"mixed", MixedSpectrum(300, 7)},
        {"plain CR LF", PlainSpectrum(400, true)},
        // Ranges of every size end inside each of these line ends and
        // marker lines.
        {"empty lines of lone CRs", "h\r\r#DATA\r\r\rA\r\r\r\rB\r\r"},
        {"empty lines of every end", "\n\r\n\r#DATA\n\n\r\n\r\r\n\r\n\n\r\r\rX\r\n\r"},
        {"marker split anywhere", "x\r\n#DAT\n#DATA\r\n#DAT\r#DATA\r\n#DATA\r#DA\nA\r\n#D\r\n#DATA"},
        {"marker only at the end", "a\nb\r\nc\r#DATA"},
        {"no line end", "#DATA and more, never ended"},
    };
    struct Split {
        std::int64_t chunk;
        std::int64_t held;
    };
    const Split splits[] = {{1, 1 << 20}, {3, 1 << 20}, {3, 0}, {16, 1 << 20}, {200, 1 << 20}, {100000, 1 << 20}};
    const int intervals[] = {1, 2, 3, 16};
    for (const Input& input : inputs)
        for (const int keepEvery : intervals) {
            const std::string expected = Sequential(input.bytes, keepEvery);
            for (std::size_t threads = 1; threads <= 8; ++threads)
                for (const auto [chunk, held] : splits) {
                    if (input.bytes.size() / static_cast<std::size_t>(chunk) > 400)
                        continue;  // thousands of one-byte chunks add nothing here
                    SCOPED_TRACE(std::string(input.name) + ", N " + std::to_string(keepEvery) + ", " +
                                 std::to_string(threads) + " threads, chunks of " + std::to_string(chunk) +
                                 (held ? "" : ", none held"));
                    ASSERT_EQ(Chunked(input.bytes, keepEvery, InChunks(threads, chunk, 1 + chunk % 64, held)),
                              expected);
                }
        }
}

// A read error in any chunk, or a write error, fails the conversion with
// its cause.
TEST(ParallelConversion, AFailureInAnyChunkFailsWithItsCause)
{
    const std::string input = MixedSpectrum(400, 3);
    for (const std::int64_t bad :
         {std::int64_t {0}, static_cast<std::int64_t>(input.size() / 2), static_cast<std::int64_t>(input.size() - 1)})
        for (std::size_t threads = 1; threads <= 8; threads += 7) {
            SCOPED_TRACE("read fails at " + std::to_string(bad) + ", " + std::to_string(threads) + " threads");
            const spectrel::ReadAt failing = FailingRead(input, bad, "/data/in.asc");
            CMemFile out;
            try {
                ConvertInChunks(Source(input, failing), out, 2, InChunks(threads, 300, 64, threads % 2 ? 0 : 1 << 20));
                ADD_FAILURE() << "the conversion did not fail";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_lOsError, EIO);
                EXPECT_EQ(e.m_strFileName, "/data/in.asc");
            }
        }
    const std::string expected = Sequential(input, 1);
    FullFile full(expected.size() / 2);
    EXPECT_THROW(ConvertInChunks(Source(input), full, 1, InChunks(4, 300, 64)), CFileException);
    EXPECT_EQ(full.Bytes(), expected.substr(0, full.Bytes().size()));
}

// The program on a large input (converted in chunks) and on many inputs of
// -d, some failing or refused: -j 8 writes and says what -j 1 does.
TEST(ParallelConversion, TheProgramWithManyThreadsWritesAndSaysWhatOneDoes)
{
    const TempDir dir;
    std::string large;
    while (large.size() < (std::size_t {20} << 20))
        large += MixedSpectrum(3000, static_cast<unsigned>(large.size()));
    const std::string big = dir.Write("big.asc", large);
    const ProgramRun one = Decimate({"-j", "1", "-n", "3", big});
    const ProgramRun many = Decimate({"-j", "8", "-n", "3", big});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out.size(), one.out.size());
    EXPECT_TRUE(many.out == one.out);

    fs::create_directory(dir.Path() / "in");
    fs::create_directory(dir.Path() / "again");
    Args inputs;
    for (int i = 0; i < 40; ++i)
        inputs.push_back(
            dir.Write("in/s" + std::to_string(i) + ".asc", MixedSpectrum(50 + i, static_cast<unsigned>(i))));
    inputs.insert(inputs.begin() + 5, dir / "in/missing.asc");      // cannot be opened
    inputs.insert(inputs.begin() + 9, dir / "again/../in/s3.asc");  // the output of an earlier input
    inputs.insert(inputs.begin() + 12, dir / "missing/s20.asc");    // fails; the later s20 writes
    const auto run = [&](const char* jobs, const std::string& folder) {
        fs::create_directory(dir.Path() / folder);
        Args args {"-j", jobs, "-n", "2", "-d", dir / folder};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.push_back(dir / (folder + "/s0.asc"));  // an earlier output, now an input: refused
        return Decimate(args);
    };
    const ProgramRun sequential = run("1", "one");
    const ProgramRun parallel = run("8", "eight");
    EXPECT_EQ(sequential.status, 1);
    EXPECT_EQ(parallel.status, 1);
    std::string expectedErr = sequential.err;
    for (std::size_t at; (at = expectedErr.find(dir / "one")) != std::string::npos;)
        expectedErr.replace(at, (dir / "one").size(), dir / "eight");
    EXPECT_EQ(parallel.err, expectedErr);
    EXPECT_NE(sequential.err.find("the output of an earlier input"), std::string::npos) << sequential.err;
    const std::vector<std::string> names = FileNames(dir.Path() / "one");
    EXPECT_EQ(FileNames(dir.Path() / "eight"), names);
    EXPECT_EQ(names.size(), 39u);  // s0 is refused: its output is an input
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(dir / ("eight/" + name)), ReadBytes(dir / ("one/" + name))) << name;
    EXPECT_EQ(std::count(sequential.err.begin(), sequential.err.end(), '\n'), 5) << sequential.err;
}

namespace {

// A file of `bytes` opened for reading, removed with `dir`.
class OpenInput {
public:
    OpenInput(const TempDir& dir, const std::string& bytes)
        : m_path(dir.Write("cut.asc", bytes)), m_fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenInput() { ::close(m_fd); }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd;
};

}  // namespace

// The input cut short once its first range is counted: the later ranges
// meet its new end, through a mapping (SIGBUS) or a positional read (a
// short read), and the conversion fails with the input's name instead of
// crashing or giving lines the file no longer has.
TEST(ParallelConversion, AnInputCutShortWhileConvertedFails)
{
    const TempDir dir;
    std::string bytes;
    while (bytes.size() < (std::size_t {2} << 20))
        bytes += MixedSpectrum(2000, static_cast<unsigned>(bytes.size()));
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "read by position");
        const OpenInput input(dir, bytes);
        const ByteCount size(static_cast<std::int64_t>(bytes.size()));
        const spectrel::ReadAt read = spectrel::PreadFrom(spectrel::RealFileSystem(), input.Fd(), "/data/in.asc");
        std::unique_ptr<RangeInput> ranges;
        if (mapped)
            ranges = MappedInput::Map(input.Fd(), size, "/data/in.asc", read);
        else
            ranges = std::make_unique<ReadInput>(read, size, "/data/in.asc");
        ASSERT_TRUE(ranges);
        ChunkedConversion how = InChunks(4, 64 << 10, 4096);
        how.afterCount = [&](std::size_t k) {
            if (k == 0)
                fs::resize_file(input.Path(), 100000);
        };
        CMemFile out;
        try {
            ConvertInChunks(*ranges, out, 3, how);
            ADD_FAILURE() << "the conversion did not fail";
        } catch (const InputChangedException& e) {
            EXPECT_EQ(e.m_strFileName, "/data/in.asc");
        }
    }
}

// A mapped input gives the bytes of the sequential conversion, up to a
// lone CR as its very last byte, before the zeros after the file.
TEST(ParallelConversion, AMappedInputGivesTheBytesOfOneReadByPosition)
{
    const TempDir dir;
    std::string bytes;
    while (bytes.size() < (std::size_t {3} << 20))
        bytes += MixedSpectrum(2000, static_cast<unsigned>(bytes.size()));
    bytes += "\r";
    const OpenInput input(dir, bytes);
    const ByteCount size(static_cast<std::int64_t>(bytes.size()));
    const spectrel::ReadAt read = spectrel::PreadFrom(spectrel::RealFileSystem(), input.Fd(), "/data/in.asc");
    const std::unique_ptr<MappedInput> mapped = MappedInput::Map(input.Fd(), size, "/data/in.asc", read);
    ASSERT_TRUE(mapped);
    for (const int keepEvery : {1, 16}) {
        CMemFile out;
        ConvertInChunks(*mapped, out, keepEvery, InChunks(6, 100000, 4096));
        EXPECT_TRUE(out.Bytes() == Sequential(bytes, keepEvery)) << keepEvery;
    }
}

namespace {

// Records what reaches the disk in which order: each output's flush before
// the link or rename that names it, and the folders' flushes after them.
class SyncLog : public spectrel::FaultyFileSystem {
public:
    int Open(const char* path, int flags, mode_t mode) override
    {
        const int fd = FaultyFileSystem::Open(path, flags, mode);
        const std::lock_guard lock(m_mutex);
        if (fd >= 0)
            m_open[fd] = {path, (flags & O_TMPFILE) != O_TMPFILE && (flags & O_DIRECTORY) != 0, false};
        return fd;
    }
    int Sync(int fd) override
    {
        const std::lock_guard lock(m_mutex);
        OpenFile& file = m_open[fd];
        file.synced = true;
        if (file.folder) {
            ++m_folderSyncs;
            m_linksBeforeLastFolderSync = m_links;
        }
        return FaultyFileSystem::Sync(fd);
    }
    int Link(const char* from, const char* to) override
    {
        const int done = FaultyFileSystem::Link(from, to);
        if (done == 0)
            Named(std::stoi(std::string(from).substr(std::string("/proc/self/fd/").size())));
        return done;
    }
    int Rename(const char* from, const char* to) override
    {
        const int done = FaultyFileSystem::Rename(from, to);
        const std::lock_guard lock(m_mutex);
        for (const auto& [fd, file] : m_open)
            if (done == 0 && file.path == from && !file.synced)
                ++m_unsyncedNamed;
        m_links += done == 0 ? 1 : 0;
        return done;
    }

    int FolderSyncs() const { return m_folderSyncs; }
    int Links() const { return m_links; }
    int LinksBeforeLastFolderSync() const { return m_linksBeforeLastFolderSync; }
    int UnsyncedNamed() const { return m_unsyncedNamed; }

private:
    struct OpenFile {
        std::string path;
        bool folder = false;
        bool synced = false;
    };
    void Named(int fd)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open[fd].synced)
            ++m_unsyncedNamed;
        ++m_links;
    }

    std::mutex m_mutex;
    std::map<int, OpenFile> m_open;
    int m_folderSyncs = 0;
    int m_links = 0;
    int m_linksBeforeLastFolderSync = 0;
    int m_unsyncedNamed = 0;
};

}  // namespace

// -d on several threads: every output is on the disk before its name is,
// and the folder holding the names is flushed once, after the last.
TEST(ParallelConversion, ManyOutputsAreFlushedBeforeTheirNamesAndTheFolderOnce)
{
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    std::vector<std::string> args {"-j", "4", "-n", "2", "-d", dir / "out"};
    for (int i = 0; i < 12; ++i)
        args.push_back(dir.Write("s" + std::to_string(i) + ".asc", MixedSpectrum(40, static_cast<unsigned>(i))));
    dir.Write("out/s3.asc", "an older output, replaced\n");
    SyncLog files;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunDecimate(args, out, err, files), 0) << err.str();
    // Twelve names, and the replacement's hidden temporary name before its
    // rename.
    EXPECT_EQ(files.Links(), 13);
    EXPECT_EQ(files.UnsyncedNamed(), 0);
    EXPECT_EQ(files.FolderSyncs(), 1);
    EXPECT_EQ(files.LinksBeforeLastFolderSync(), 13);
}
