// Opening files that are not plain files on a disk: FIFOs with and without
// a writer, /proc files (size 0, yet with bytes), endless devices.

#include "special_files.h"
#include "temp_dir.h"

#include "app/spectrel_doc.h"
#include "framework/base/files/cfile.h"
#include "framework/base/exceptions.h"
#include "framework/base/lines/memory_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Mixes CR LF, LF and lone CR as line ends and leaves the last line without one.
const std::string kSpectrum = "Title\r\n#DATA\r\n1.0\t0.1\n2.0\t0.2\r3.0\t0.3";
const std::vector<std::string> kSpectrumLines = {"1.0\t0.1", "2.0\t0.2", "3.0\t0.3"};

std::vector<std::string> DataLines(const CSpectrelDoc& doc)
{
    std::vector<std::string> lines;
    for (CStringArray::Index i(0); i < CStringArray::Index::End(doc.m_dataLines.GetSize()); ++i)
        lines.emplace_back(doc.m_dataLines.ViewAt(i));
    return lines;
}

TEST(OpenSpecialFiles, AFifoWithAWriterLoadsItsBytes)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    FifoWriter writer(fifo, kSpectrum);
    CSpectrelDoc doc;
    doc.OnOpenDocument(CString(fifo));
    EXPECT_EQ(DataLines(doc), kSpectrumLines);
    EXPECT_FALSE(doc.IsModified());
}

// A read from a FIFO that nobody has open for writing returns 0, just as at the end of a file, so
// an open that does not wait for a writer gives an empty document.
TEST(OpenSpecialFiles, AFifoWithoutAWriterOpensAtOnceAsAnEmptyDocument)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    CSpectrelDoc doc;
    const auto start = std::chrono::steady_clock::now();
    doc.OnOpenDocument(CString(fifo));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // not the read timeout
    EXPECT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(0));
    EXPECT_EQ(doc.m_nLineCount, 1);  // as an empty file: nothing was read
}

TEST(OpenSpecialFiles, AWriterThatSendsNothingEndsInTheReadTimeout)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for writing waits until it has a reader, so this non-blocking reading end
    // comes first; otherwise the next line would hang.
    const int keep = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // While this end stays open and writes nothing, a reader meets neither bytes nor the end of
    // the file, and the timeout has to end its wait.
    const int silent = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    CFile file;
    ASSERT_TRUE(file.Open(CString(fifo), CFile::modeRead));
    EXPECT_FALSE(file.IsRegular());
    file.SetReadTimeout(50);
    char byte = 0;
    try {
        file.Read(&byte, 1);
        ADD_FAILURE() << "the read returned";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ETIMEDOUT);
        EXPECT_EQ(std::string(e.GetErrorMessage().View()), "An unknown error occurred while accessing " + fifo + ".");
    }
    ::close(silent);
    ::close(keep);
}

TEST(OpenSpecialFiles, AProcFileLoadsItsBytes)
{
    const ProcessWithEnvironment process("S=\n#DATA\nA\nB\n");
    struct stat info {};
    ASSERT_EQ(::stat(process.EnvironPath().c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode));
    // A regular file by its type, yet with size 0: a load that went by the size would stop before
    // the first byte.
    ASSERT_EQ(info.st_size, 0);
    CSpectrelDoc doc;
    doc.OnOpenDocument(CString(process.EnvironPath()));
    // The environment ends with its NUL: the last line, without a line end.
    EXPECT_EQ(DataLines(doc), (std::vector<std::string> {"A", "B", std::string(1, '\0')}));
}

// A process writing "#DATA" and then short lines for ever into a FIFO,
// whose writing end is open before the reader comes.
class EndlessLines {
public:
    explicit EndlessLines(const std::string& fifo)
    {
        // Held open for the life of the object: it lets the blocking open below return at once,
        // and keeps the child's writes from failing with EPIPE before the test's reader has opened
        // the FIFO.
        m_keep = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        m_pid = ::fork();
        if (m_pid == 0) {
            static const char kStart[] = "#DATA\n";
            if (::write(fd, kStart, sizeof kStart - 1) > 0)
                while (::write(fd, "y\ny\ny\ny\n", 8) > 0)
                    ;
            ::_exit(0);
        }
        ::close(fd);
    }
    ~EndlessLines()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_keep);
    }

private:
    int m_keep = -1;
    pid_t m_pid = -1;
};

class EndlessInput : public ::testing::Test {
protected:
    void Open(CSpectrelDoc& doc, const CString& path)
    {
        doc.OnOpenDocument(path, spectrel::RealFileSystem(), m_memory);
    }

    // 1 MiB, small enough that endless input soon runs into it; as a fixture member it outlives
    // the documents of the tests.
    spectrel::MemoryBudget m_memory {std::size_t {1} << 20};
};

// The device yields NUL bytes and no line end, so one line grows until the budget refuses more.
TEST_F(EndlessInput, DevZeroIsOneLineThatEndsAtTheMemoryBudget)
{
    CSpectrelDoc doc;
    EXPECT_THROW(Open(doc, "/dev/zero"), CMemoryException);
}

TEST_F(EndlessInput, ALineLongerThanTheMemoryBudgetIsRefused)
{
    TempDir dir;
    // The line has 3 MiB / 2 = 1,572,864 bytes, more than the budget's 1,048,576; the file itself
    // does end.
    const std::string path = dir.Write("long.asc", "#DATA\n" + std::string((std::size_t {3} << 20) / 2, 'x') + "\n");
    CSpectrelDoc doc;
    EXPECT_THROW(Open(doc, CString(path)), CMemoryException);
    EXPECT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(0));
}

TEST_F(EndlessInput, EndlessLinesEndAtTheMemoryBudget)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Its lines hold a single byte, so here their number uses up the budget. Declared after dir,
    // it is destroyed first.
    const EndlessLines writer(fifo);
    CSpectrelDoc doc;
    EXPECT_THROW(Open(doc, CString(fifo)), CMemoryException);
}

}  // namespace
