// Opening and saving a document file: the failure texts for each cause,
// and a save that never leaves its target half written.

#include "app/spectrel_doc.h"
#include "faulty_file_system.h"
#include "framework/base/files/cfile.h"
#include "framework/base/exceptions.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two header lines, the second of them the #DATA marker, then the data lines A, B and C. With an
// interval of 2 a save keeps the first and third, hence the "A\nC\n" that tests below expect.
const std::string kSpectrum = "Title\n#DATA\nA\nB\nC\n";

// The message of the file failure that `action` throws ("" if none).
std::string FailureText(const std::function<void()>& action)
{
    // Another kind of exception is not caught and fails the calling test. An action that throws
    // nothing gives an empty text, which differs from each expected message.
    try {
        action();
    } catch (const CFileException& e) {
        return std::string(e.GetErrorMessage().View());
    }
    return {};
}

unsigned Mode(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Drops the file type bits and keeps the permission, set-ID and sticky bits: 0100640 becomes
    // 0640.
    return info.st_mode & 07777;
}

// GoogleTest builds a new fixture for each test, so no document or folder object is shared between
// tests. m_doc is declared after m_dir and so destroyed before it.
class DocumentFile : public ::testing::Test {
protected:
    // A document loaded from the standard spectrum.
    void LoadSpectrum()
    {
        m_doc.OnOpenDocument(CString(m_dir.Write("source.asc", kSpectrum)));
        m_doc.m_nKeepEvery = 2;
    }

    TempDir m_dir;
    CSpectrelDoc m_doc;
};

TEST_F(DocumentFile, OpenFailureTexts)
{
    struct Case {
        const char* name;
        std::string path;
        std::string text;
    };
    const std::string folder = m_dir.Path().string();
    // Each message names the full path: the last case passes a path relative to the working
    // directory and still expects the absolute one.
    const std::vector<Case> cases = {
        {"missing file", m_dir / "missing.asc", m_dir / "missing.asc" + " was not found."},
        {"missing folder", m_dir / "nowhere/x.asc", m_dir / "nowhere/x.asc" + " contains an invalid path."},
        {"folder given as a file", folder, "Access to " + folder + " was denied."},
        {"relative path made full", "./" + fs::relative(m_dir / "gone.asc").string(),
         m_dir / "gone.asc" + " was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpectrelDoc doc;
        EXPECT_EQ(FailureText([&] { doc.OnOpenDocument(CString(c.path)); }), c.text);
        EXPECT_EQ(doc.m_dataLines.GetSize(), spectrel::LineCount(0));
    }
}

TEST_F(DocumentFile, ReadErrorIsAHardwareFailure)
{
    const std::string path = m_dir.Write("bad.asc", kSpectrum);
    // The fault comes after 4 bytes, inside the header line "Title", so the marker is never
    // reached.
    spectrel::FaultyFileSystem files {{spectrel::FaultyFileSystem::Call::read, "bad.asc", EIO, 4}};
    EXPECT_EQ(FailureText([&] { m_doc.OnOpenDocument(CString(path), files); }),
              "A hardware I/O error was reported while accessing " + path + ".");
}

TEST_F(DocumentFile, EmptyFileOpensWithoutDataLines)
{
    m_doc.OnOpenDocument(CString(m_dir.Write("empty.asc", "")));
    EXPECT_EQ(m_doc.m_dataLines.GetSize(), spectrel::LineCount(0));
    EXPECT_EQ(m_doc.m_nLineCount, 1);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentFile, SaveWritesTheSelectionOverAnExistingFile)
{
    LoadSpectrum();
    // The mode is set by chmod, which ignores the umask, so the exact bits can be compared after
    // the save.
    const std::string target = m_dir.Write("target.asc", "old contents\n");
    ::chmod(target.c_str(), 0640);
    m_doc.OnSaveDocument(CString(target));
    EXPECT_EQ(ReadBytes(target), "A\nC\n");
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(FileNames(m_dir.Path()), (std::vector<std::string> {"source.asc", "target.asc"}));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentFile, SaveOverTheOpenedFileReplacesIt)
{
    LoadSpectrum();
    m_doc.OnSaveDocument(CString(m_dir / "source.asc"));
    EXPECT_EQ(ReadBytes(m_dir / "source.asc"), "A\nC\n");
    m_doc.OnSaveDocument(CString(m_dir / "source.asc"));  // the lines are all still there
    // Had the first save cut the document down to what it wrote, taking every second line of A and
    // C would leave "A\n".
    EXPECT_EQ(ReadBytes(m_dir / "source.asc"), "A\nC\n");
}

// A failed save leaves an existing target as it was, with its permission
// bits, and no temporary file beside it; a target it created is gone.
TEST_F(DocumentFile, FailedSaveLeavesNothingHalfWritten)
{
    struct Case {
        const char* name;
        bool targetExists;
        int writeErrno;  // 0: no fault
        // Bytes let through before the fault. In the third case an interval of 1 would write
        // "A\nB\nC\n", 6 bytes, so an error after 2 comes when just the first line is out.
        std::uint64_t afterBytes;
        int keepEvery;
        // Empty where CInvalidArgException is expected instead of a file failure; %1 is replaced
        // by the target's path.
        std::string expectedText;
    };
    const std::vector<Case> cases = {
        {"disk full over an existing file", true, ENOSPC, 0, 2, "Disk full while accessing %1."},
        {"disk full on a new file", false, ENOSPC, 0, 2, "Disk full while accessing %1."},
        {"write error after some bytes", true, EIO, 2, 1, "A hardware I/O error was reported while accessing %1."},
        {"negative interval over an existing file", true, 0, 0, -1, ""},
        {"zero interval on a new file", false, 0, 0, 0, ""},
    };
    LoadSpectrum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = m_dir / "target.asc";
        // Removing a file that is not there is no error, so the first round passes too, and a
        // new-target case does not inherit the file of the case before.
        fs::remove(target);
        if (c.targetExists) {
            m_dir.Write("target.asc", "precious\n");
            ::chmod(target.c_str(), 0604);
        }
        spectrel::FaultyFileSystem files;
        // The interval cases add no fault, so their refusal comes from the interval alone.
        if (c.writeErrno != 0)
            files.Add({spectrel::FaultyFileSystem::Call::write, "target.asc", c.writeErrno, c.afterBytes});
        m_doc.m_nKeepEvery = c.keepEvery;
        std::string text;
        bool invalidArgument = false;
        try {
            m_doc.OnSaveDocument(CString(target), files);
            ADD_FAILURE() << "the save succeeded";
        } catch (const CFileException& e) {
            text = std::string(e.GetErrorMessage().View());
        } catch (const CInvalidArgException&) {
            invalidArgument = true;
        }
        CString expected(c.expectedText);
        expected.Replace("%1", target.c_str());
        EXPECT_EQ(text, std::string(expected.View()));
        // Ties the two outcomes together: an interval of -1 or 0 must raise the invalid argument,
        // a write fault must not.
        EXPECT_EQ(invalidArgument, c.expectedText.empty());
        if (c.targetExists) {
            EXPECT_EQ(ReadBytes(target), "precious\n");
            // A new file commonly gets 0644 (umask 022), so a target recreated without its old
            // bits is noticed.
            EXPECT_EQ(Mode(target), 0604u);
            EXPECT_EQ(FileNames(m_dir.Path()), (std::vector<std::string> {"source.asc", "target.asc"}));
        } else {
            EXPECT_EQ(FileNames(m_dir.Path()), (std::vector<std::string> {"source.asc"}));
        }
    }
}

TEST_F(DocumentFile, SaveRefusesWhatCannotBeWritten)
{
    LoadSpectrum();
    const std::string readOnly = m_dir.Write("readonly.asc", "keep\n");
    ::chmod(readOnly.c_str(), 0444);  // refused by its mode bits, also for root
    const std::string folder = m_dir.Path().string();
    EXPECT_EQ(FailureText([&] { m_doc.OnSaveDocument(CString(readOnly)); }), "Access to " + readOnly + " was denied.");
    EXPECT_EQ(ReadBytes(readOnly), "keep\n");
    EXPECT_EQ(FailureText([&] { m_doc.OnSaveDocument(CString(folder)); }), "Access to " + folder + " was denied.");
    EXPECT_EQ(FailureText([&] { m_doc.OnSaveDocument(CString(m_dir / "nowhere/x.asc")); }),
              m_dir / "nowhere/x.asc" + " contains an invalid path.");
    // Each link points to the other, so resolving the path never reaches a file and the system
    // gives up with ELOOP.
    fs::create_symlink("loop-b.asc", m_dir / "loop-a.asc");
    fs::create_symlink("loop-a.asc", m_dir / "loop-b.asc");
    EXPECT_EQ(FailureText([&] { m_doc.OnSaveDocument(CString(m_dir / "loop-a.asc")); }),
              m_dir / "loop-a.asc" + " contains an invalid path.");
    fs::create_directory_symlink(folder, m_dir / "folder-link");
    // The message names the link that was passed, not the folder it leads to.
    EXPECT_EQ(FailureText([&] { m_doc.OnSaveDocument(CString(m_dir / "folder-link")); }),
              "Access to " + m_dir / "folder-link" + " was denied.");
    EXPECT_EQ(FileNames(m_dir.Path()),
              (std::vector<std::string> {"folder-link", "loop-a.asc", "loop-b.asc", "readonly.asc", "source.asc"}));
}

TEST_F(DocumentFile, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    LoadSpectrum();
    fs::create_directory(m_dir.Path() / "real");
    // The real file has a folder to itself, so that a temporary file left beside it would show in
    // the last check.
    const std::string real = m_dir.Write("real/data.asc", "old\n");
    ::chmod(real.c_str(), 0600);
    const std::string link = m_dir / "link.asc";
    fs::create_symlink(real, link);
    m_doc.OnSaveDocument(CString(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_EQ(ReadBytes(real), "A\nC\n");
    EXPECT_EQ(Mode(real), 0600u);
    EXPECT_EQ(FileNames(m_dir.Path() / "real"), (std::vector<std::string> {"data.asc"}));
}

}  // namespace
