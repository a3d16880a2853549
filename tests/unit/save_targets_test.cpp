// The program's save over every kind of target: what it writes, what it
// keeps, and what it leaves behind when it is stopped or raced.

#include "faulty_file_system.h"
#include "save_target_kinds.h"
#include "temp_dir.h"

#include "app/spectrel_doc.h"
#include "framework/base/exceptions.h"
#include "framework/base/files/safe_save_file.h"
#include "framework/base/files/temporary_file_cleanup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A document whose save writes `lines`, one LF after each.
void Fill(CSpectrelDoc& doc, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        doc.m_dataLines.Add(line);
    doc.m_nKeepEvery = 1;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes;
}

// Both ways to a temporary file: unnamed where the file system has them,
// else named.
class SaveTargets : public ::testing::TestWithParam<bool> {
protected:
    SaveTargets()
    {
        if (!GetParam())
            m_files.Add({Call::openUnnamed, "", EOPNOTSUPP});  // as a file system without them answers
    }

    using Call = spectrel::FaultyFileSystem::Call;
    spectrel::FaultyFileSystem m_files;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, SaveTargets, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "unnamed" : "named"; });

TEST_P(SaveTargets, EveryKindOfTargetGetsTheBytesAndKeepsWhatItIs)
{
    const std::vector<std::string> lines = {"1.5\t0.25", "", "2.5\t0.5"};
    for (const SaveTargetKind& kind : SaveTargetKinds()) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        const std::string target = kind.prepare(dir);
        CSpectrelDoc doc;
        Fill(doc, lines);
        try {
            doc.OnSaveDocument(CString(target), m_files);
        } catch (const CFileException& e) {
            ADD_FAILURE() << e.GetErrorMessage().View();
        }
        kind.check(dir, Joined(lines));
        EXPECT_EQ(HiddenNames(dir), std::vector<std::string>());
    }
}

TEST_P(SaveTargets, AFifoWithoutAReaderFailsAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    spectrel::SafeSaveFile file(m_files);
    CFileException error;
    EXPECT_FALSE(file.OpenForSave(CString(dir / "fifo"), &error));
    EXPECT_EQ(error.m_lOsError, ENXIO);
    EXPECT_EQ(std::string(error.m_strFileName.View()), dir / "fifo");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string> {"fifo"});
}

TEST_P(SaveTargets, AFailedWriteLeavesTheOldFileOrNothing)
{
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "existing target" : "new target");
        TempDir dir;
        const std::string target = exists ? dir.Write("full.asc", "precious\n") : dir / "full.asc";
        spectrel::FaultyFileSystem full({{Call::write, "full.asc", ENOSPC, 3}}, m_files);
        CSpectrelDoc doc;
        Fill(doc, {"1.5\t0.25", "2.5\t0.5"});
        EXPECT_THROW(doc.OnSaveDocument(CString(target), full), CFileException);
        EXPECT_EQ(FileNames(dir.Path()), exists ? std::vector<std::string> {"full.asc"} : std::vector<std::string>());
        if (exists) {
            EXPECT_EQ(ReadBytes(target), "precious\n");
        }
    }
}

TEST(SaveInPlace, AFifoWhoseReaderGoesFailsWithoutEndingTheProgram)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    spectrel::SafeSaveFile file;
    ASSERT_TRUE(file.OpenForSave(CString(fifo)));
    ::close(reader);
    try {
        file.Write("1\n", 2);
        ADD_FAILURE() << "the write succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, EPIPE);
    }
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));  // taken back, not left for later
}

// A save stopped by a signal, before or after its commit, in a process of
// its own: a new target is either not there or whole, and no temporary file
// is left -- a named one is removed by the signal handler, an unnamed one
// leaves nothing even after SIGKILL, which no handler sees.
TEST_P(SaveTargets, AStoppedSaveOfANewFileLeavesNothingOrTheWholeFile)
{
    struct Case {
        const char* name;
        int signalNumber;
        bool committed;
        bool unnamedOnly;
    };
    const std::vector<Case> cases = {
        {"SIGTERM while writing", SIGTERM, false, false},   {"SIGINT while writing", SIGINT, false, false},
        {"SIGHUP while writing", SIGHUP, false, false},     {"SIGKILL while writing", SIGKILL, false, true},
        {"SIGKILL after the commit", SIGKILL, true, false},
    };
    const std::string block(1 << 20, 'x');
    for (const Case& c : cases) {
        if (c.unnamedOnly && !GetParam())
            continue;
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir / "new.asc";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveTemporaryFileOnSignals();  // as the converter does
            spectrel::SafeSaveFile file(m_files);
            if (!file.OpenForSave(CString(target)))
                ::_exit(3);
            file.Write(block.data(), block.size());
            if (c.committed)
                file.Commit();
            ::kill(::getpid(), c.signalNumber);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signalNumber);
        if (c.committed) {
            EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string> {"new.asc"});
            EXPECT_EQ(ReadBytes(target), block);
        } else {
            EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>());
        }
    }
}

// Two saves onto one new name at once: both succeed, and one of them is
// there whole.
TEST_P(SaveTargets, TwoSavesRacingOntoANewNameBothSucceed)
{
    TempDir dir;
    const std::vector<std::string> first(2000, "first line of the first writer");
    const std::vector<std::string> second(3000, "second");
    for (int round = 0; round < 50; ++round) {
        const std::string target = dir / ("race" + std::to_string(round) + ".asc");
        std::vector<std::string> failures(2);
        auto save = [this, &target](const std::vector<std::string>& lines, std::string& failure) {
            CSpectrelDoc doc;
            Fill(doc, lines);
            try {
                doc.OnSaveDocument(CString(target), m_files);
            } catch (const CFileException& e) {
                failure = std::string(e.GetErrorMessage().View());
            }
        };
        std::thread a(save, std::cref(first), std::ref(failures[0]));
        std::thread b(save, std::cref(second), std::ref(failures[1]));
        a.join();
        b.join();
        EXPECT_EQ(failures, std::vector<std::string>(2)) << "round " << round;
        const std::string bytes = ReadBytes(target);
        EXPECT_TRUE(bytes == Joined(first) || bytes == Joined(second)) << "round " << round;
    }
    EXPECT_EQ(HiddenNames(dir), std::vector<std::string>());
}

}  // namespace
