// The document file commands in the running program: Open, opening a path,
// New, Save As, Save and Close, with their results and every failure
// message, and what is left after a failure.

#include "../ui/case_name.h"
#include "support/app_fixture.h"
#include "support/scoped_app_seam.h"

#include "app/spectrel_doc.h"
#include "faulty_file_system.h"
#include "framework/base/files/cfile.h"
#include "framework/base/cstringarray.h"
#include "framework/base/files/path_utils.h"
#include "framework/ui/application/doc_template.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/models/recent_file_list.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Header, marker line, then data lines "1" to "9".
const std::string kSpectrum = "TITLE=sample\n##XUNITS=1/CM\n#DATA\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
const std::string kEveryFourth = "1\n5\n9\n";
// With the default interval of 16 the next line would be the 17th, so nine data lines leave just
// the first.
const std::string kEverySixteenth = "1\n";

// Reads the bytes unchanged. A missing file gives an empty string, the same as an empty file, so
// tests that must tell them apart ask fs::exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using Call = spectrel::FaultyFileSystem::Call;

class FileCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        // The application must be up before a test uses it. A failed assertion here keeps the test
        // body from running without a folder.
        AppTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The name may contain a folder part: "nowhere/target.asc" gives a path in a subfolder that
    // this function does not create.
    std::string PathOf(const std::string& name) const { return (fs::path(m_dir.path().toStdString()) / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the application can open it. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.path().toStdString()))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives the entries in no fixed order; sorting makes the result
        // comparable with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    CDocTemplate& Template() const { return *theApp.GetDocTemplates().front(); }
    std::size_t DocumentCount() const { return Template().GetDocuments().size(); }
    // Null when no document is active or when the active one is of another type.
    CSpectrelDoc* ActiveDoc() const { return dynamic_cast<CSpectrelDoc*>(Frame()->GetActiveDocument()); }
    std::vector<std::string> RecentList() const
    {
        // Leaves out the empty slots, so the result holds just the stored paths, in list order
        // with the most recent first.
        std::vector<std::string> places;
        if (const CRecentFileList* list = theApp.GetRecentFileList())
            for (int i = 0; i < list->GetSize(); ++i)
                if (!(*list)[i].IsEmpty())
                    places.push_back((*list)[i].Str());
        return places;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const spectrel::ShownMessage& message : m_messages->Messages()) {
            // Checks the caption along the way, so a test that compares the texts also covers the
            // captions.
            EXPECT_EQ(message.caption, "Spectrel");
            texts.push_back(message.text.Str());
        }
        return texts;
    }

    // Ctrl+O with the user choosing `path` (or cancelling).
    void OpenThroughDialog(const std::string& path)
    {
        // The answer must be in place before the keys are pressed, because the command asks for it
        // while it runs.
        m_fileDialogs->ChooseFile(path.c_str());
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_O));
    }
    void Command(unsigned nID)
    {
        Frame()->OnCommand(nID);
        ProcessEvents();
    }
    void SaveAs(const std::string& path)
    {
        // As with Open, the answer is set before the command runs. Command() then lets the events
        // finish, so the result can be checked on return.
        m_fileDialogs->ChooseFile(path.c_str());
        Command(ID_FILE_SAVE_AS);
    }

    // The folder and everything in it are removed when the fixture is destroyed, so a test need
    // not delete its files.
    QTemporaryDir m_dir;
};

TEST_F(FileCommandsTest, OpenShowsTheDialogAndOpensTheChosenFile)
{
    const std::string path = Write("sample.asc", kSpectrum);
    OpenThroughDialog(path);

    ASSERT_EQ(m_fileDialogs->Requests().size(), 1u);
    const CFileDialogRequest& request = m_fileDialogs->Requests().front();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.filters, (std::vector<CString> {"Spectrel Files (*.asc)", "All Files (*.*)"}));
    EXPECT_EQ(request.defaultExtension, "asc");
    EXPECT_TRUE(request.proposedName.IsEmpty());

    CSpectrelDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), path.c_str());
    EXPECT_EQ(doc->GetTitle(), "sample.asc");
    // The title, the units line and the marker do not count: just the nine lines after "#DATA" are
    // data lines.
    EXPECT_EQ(doc->m_dataLines.GetSize(), spectrel::LineCount(9));
    // The interval a document has after opening. Tests that save without setting it rely on this
    // value.
    EXPECT_EQ(doc->m_nKeepEvery, 16);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(RecentList(), std::vector<std::string> {path});
    ASSERT_NE(ActiveChild(), nullptr);
    EXPECT_TRUE(ActiveChild()->IsWindowVisible());
    EXPECT_EQ(MainCaption(), "Spectrel - sample.asc");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandsTest, CancelledOpenDoesNothing)
{
    m_fileDialogs->Cancel();
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(m_fileDialogs->Requests().size(), 1u);
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandsTest, PathsAreUnquotedAndMadeAbsolute)
{
    const std::string path = Write("quoted.asc", kSpectrum);
    ASSERT_NE(theApp.OpenDocumentFile(("\"" + path + "\"").c_str()), nullptr);
    EXPECT_EQ(ActiveDoc()->GetPathName(), path.c_str());

    // The working directory belongs to the whole process. It is put back before the assertion on
    // the result, because a failed assertion leaves the test at once and later tests would run in
    // the wrong folder.
    const fs::path before = fs::current_path();
    fs::current_path(m_dir.path().toStdString());
    const std::string other = Write("relative.txt", kSpectrum);
    // The folder must exist: the system follows "sub/.." through a real directory when it opens
    // the path.
    fs::create_directory("sub");
    CDocument* doc = theApp.OpenDocumentFile("./sub/../relative.txt");
    fs::current_path(before);
    ASSERT_NE(doc, nullptr);
    // Any extension opens like an ".asc" file. The path is kept as written,
    // made absolute: ".." is for the system to follow at the next save.
    EXPECT_EQ(doc->GetPathName(), (m_dir.path().toStdString() + "/./sub/../relative.txt").c_str());
    // The two spellings differ as text but must lead to the same file.
    EXPECT_TRUE(IsSameFile(doc->GetPathName(), CString(other)));
    EXPECT_EQ(doc->GetTitle(), "relative.txt");
}

TEST_F(FileCommandsTest, AnOpenDocumentIsOnlyActivated)
{
    const std::string first = Write("first.asc", kSpectrum);
    const std::string second = Write("second.asc", kSpectrum);
    CDocument* doc = theApp.OpenDocumentFile(first.c_str());
    ASSERT_NE(doc, nullptr);
    // Changes on disk since the open are not read.
    Write("first.asc", "#DATA\nchanged\n");
    ASSERT_NE(theApp.OpenDocumentFile(second.c_str()), nullptr);
    // The second document has to be active here; otherwise the check after the repeated open would
    // pass without any activation.
    ASSERT_NE(ActiveDoc(), doc);

    EXPECT_EQ(theApp.OpenDocumentFile(first.c_str()), doc);
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 2u);
    EXPECT_EQ(ActiveDoc(), doc);
    // Still nine lines. Reading the file again would have given the single line "changed".
    EXPECT_EQ(static_cast<CSpectrelDoc*>(doc)->m_dataLines.GetSize(), spectrel::LineCount(9));
    // Opening the first file again moves its entry to the front without adding a second one.
    EXPECT_EQ(RecentList(), (std::vector<std::string> {second, first}));
}

// What opening a path that names a shortcut, or something like one, opens.
struct ShortcutCase {
    const char* name;
    const char* entry;  // the .desktop file's text; %T is the target's URL path
    // When false, the .desktop file itself opens as an ordinary document, without a message.
    bool followsToTarget;
};

class ShortcutTest : public FileCommandsTest, public testing::WithParamInterface<ShortcutCase> {};

const ShortcutCase kShortcuts[] = {
    {"LinkToALocalFile", "[Desktop Entry]\nType=Link\nName=Target\nURL=file://%T\n", true},
    {"LinkWithCommentsAndSpaces", "# made by hand\n\n[Desktop Entry]\n Type = Link\nURL = file://%T\n", true},
    {"ApplicationEntry", "[Desktop Entry]\nType=Application\nExec=true\n", false},
    {"LinkToAWebPage", "[Desktop Entry]\nType=Link\nURL=https://example.org/x.asc\n", false},
    {"LinkKeyInAnotherGroup", "[Other]\nType=Link\nURL=file://%T\n", false},
};

TEST_P(ShortcutTest, OpensTheTargetOnlyForALinkToALocalFile)
{
    // A target name that needs percent-encoding in its URL.
    const std::string target = Write("the target.asc", kSpectrum);
    // A copy, because the placeholder is replaced in it. Entries without %T are used as they are.
    std::string entry = GetParam().entry;
    if (const std::size_t at = entry.find("%T"); at != std::string::npos)
        entry.replace(at, 2, PathOf("the%20target.asc"));
    // The shortcut is written with the encoded name while the file on disk has a space in its
    // name, so the link case passes just when the URL is decoded before opening.
    const std::string shortcut = Write("shortcut.desktop", entry);

    CDocument* doc = theApp.OpenDocumentFile(shortcut.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), (GetParam().followsToTarget ? target : shortcut).c_str());
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, ShortcutTest, testing::ValuesIn(kShortcuts), SPECTREL_CASE_NAMES);

TEST_F(FileCommandsTest, ASymbolicLinkKeepsItsOwnPath)
{
    const std::string target = Write("real.asc", kSpectrum);
    const std::string link = PathOf("link.asc");
    // The document keeps the link's path, while its nine lines come from the target. This differs
    // from a .desktop link, where the target's path is taken.
    fs::create_symlink(target, link);
    CDocument* doc = theApp.OpenDocumentFile(link.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), link.c_str());
    EXPECT_EQ(static_cast<CSpectrelDoc*>(doc)->m_dataLines.GetSize(), spectrel::LineCount(9));
}

TEST_F(FileCommandsTest, AnEmptyFileOpensWithoutDataLines)
{
    const std::string path = Write("empty.asc", "");
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_dataLines.GetSize(), spectrel::LineCount(0));
    // The line counter stands at 1 for an empty file although no data line exists.
    EXPECT_EQ(doc->m_nLineCount, 1);
    EXPECT_TRUE(Messages().empty());
}

// One failing open: the fault to arrange, the path to open and the one
// message it must give.
struct OpenFailure {
    const char* name;
    // Prepares the fault and answers the path to open. It is a plain function pointer, so the
    // lambdas cannot capture anything and get the fixture and the folder as arguments.
    std::string (*arrange)(FileCommandsTest& test, const std::string& folder);
    const char* message;  // %1 stands for the full path
};

class OpenFailureTest : public FileCommandsTest, public testing::WithParamInterface<OpenFailure> {
public:
    // Public, because the lambdas in the table are not members and cannot call the protected
    // Write().
    std::string Spectrum(const std::string& name) { return Write(name, kSpectrum); }

    // A memory budget of `bytes` for the documents the application opens.
    void LimitMemory(std::size_t bytes)
    {
        // The budget has to exist before it can be installed. Both are optional, so the cases that
        // do not call this run without a limit.
        m_memory.emplace(bytes);
        m_memoryInstalled.emplace(theApp, *m_memory);
    }

    // Under the application's documents for the whole test.
    spectrel::FaultyFileSystem m_files;
    // Declared after m_files on purpose: members are destroyed in reverse order, so the faulty
    // file system is taken out of the application before it goes away.
    const spectrel::ScopedFileSystem m_installed {theApp, m_files};
    std::optional<spectrel::MemoryBudget> m_memory;
    // Comes after m_memory for the same reason as the pair above: the installation must end before
    // the budget it refers to.
    std::optional<spectrel::ScopedMemoryBudget> m_memoryInstalled;
};

const OpenFailure kOpenFailures[] = {
    {"MissingFile", [](FileCommandsTest&, const std::string& folder) { return folder + "/gone.asc"; },
     "%1 was not found."},
    {"MissingFolder", [](FileCommandsTest&, const std::string& folder) { return folder + "/nowhere/x.asc"; },
     "%1 contains an invalid path."},
    {"FolderGivenAsFile",
     [](FileCommandsTest&, const std::string& folder) {
         // A folder with the usual extension, so that the name alone gives no reason to refuse it.
         fs::create_directory(folder + "/folder.asc");
         return folder + "/folder.asc";
     },
     "Access to %1 was denied."},
    {"ReadError",
     [](FileCommandsTest& test, const std::string&) {
         // The cast holds because this table is used with OpenFailureTest alone.
         auto& failing = static_cast<OpenFailureTest&>(test);
         // The fault concerns reads through the application's file system. The test's own Write()
         // uses a standard stream and is not touched by it.
         failing.m_files.Add({Call::read, "faulty.asc", EIO, 8});
         return failing.Spectrum("faulty.asc");
     },
     "A hardware I/O error was reported while accessing %1."},
    {"OutOfMemory",
     [](FileCommandsTest& test, const std::string&) {
         auto& failing = static_cast<OpenFailureTest&>(test);
         // One byte cannot hold the sample, so reading the file runs out of budget.
         failing.LimitMemory(1);
         return failing.Spectrum("big.asc");
     },
     "Failed to open document."},
    {"EndlessInput",
     [](FileCommandsTest& test, const std::string&) {
         // The device delivers bytes without end, so it is the budget of 1048576 bytes that stops
         // the read. Without it this case would keep on using memory.
         static_cast<OpenFailureTest&>(test).LimitMemory(std::size_t {1} << 20);
         return std::string("/dev/zero");
     },
     "Failed to open document."},
};

TEST_P(OpenFailureTest, GivesItsOneMessageAndLeavesNothingBehind)
{
    const std::string folder = m_dir.path().toStdString();
    // The fault is arranged before the open, and the path it answers is also the one expected in
    // the message.
    const std::string path = GetParam().arrange(*this, folder);
    CDocument* doc = theApp.OpenDocumentFile(path.c_str());
    ProcessEvents();

    EXPECT_EQ(doc, nullptr);
    // Puts the full path in place of %1. "Failed to open document." has no placeholder and is
    // compared as it stands.
    std::string expected = GetParam().message;
    if (const std::size_t at = expected.find("%1"); at != std::string::npos)
        expected.replace(at, 2, path);
    // Comparing the whole list also catches a second message for the same failure.
    EXPECT_EQ(Messages(), std::vector<std::string> {expected});
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_TRUE(RecentList().empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, OpenFailureTest, testing::ValuesIn(kOpenFailures), SPECTREL_CASE_NAMES);

TEST_F(FileCommandsTest, NewDocumentsAreNumberedAndSaveAsProposesTheTitle)
{
    CSpectrelDoc* first = NewDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Spectrel1");
    EXPECT_TRUE(first->GetPathName().IsEmpty());
    EXPECT_TRUE(ActiveChild()->IsWindowVisible());

    const std::string target = PathOf("Spectrel1.asc");
    SaveAs(target);
    ASSERT_EQ(m_fileDialogs->Requests().size(), 1u);
    const CFileDialogRequest& request = m_fileDialogs->Requests().front();
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "Save As");
    EXPECT_EQ(request.proposedName, "Spectrel1.asc");
    EXPECT_EQ(request.defaultExtension, "asc");

    EXPECT_TRUE(fs::exists(target));
    // A new document has no data lines, so saving it creates a file of zero bytes.
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(first->GetPathName(), target.c_str());
    EXPECT_EQ(first->GetTitle(), "Spectrel1.asc");
    EXPECT_EQ(RecentList(), std::vector<std::string> {target});

    // The counter is not lowered by closing.
    Command(ID_FILE_CLOSE);
    // Spectrel1 has been saved and closed by now, yet its number is not given out again.
    EXPECT_EQ(NewDocument()->GetTitle(), "Spectrel2");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandsTest, SaveAsProposesTheTitleCutBeforeAPathCharacter)
{
    CSpectrelDoc* doc = NewDocument();
    // The title is cut at the first colon, slash or backslash and the extension is added:
    // "Spec:tra" gives "Spec" and then "Spec.asc".
    for (const char* title : {"Spec:tra", "Spec/tra", "Spec\\tra"}) {
        doc->SetTitle(title);
        EXPECT_EQ(Template().ProposedSaveName(*doc), "Spec.asc") << title;
    }
}

TEST_F(FileCommandsTest, SaveAsWritesTheSelectedLinesAndTakesTheNewPath)
{
    const std::string source = Write("source.asc", kSpectrum);
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(source.c_str()));
    ASSERT_NE(doc, nullptr);
    // Replaces the default of 16, so that three lines are written instead of one.
    doc->m_nKeepEvery = 4;
    const std::string target = PathOf("every4.asc");
    SaveAs(target);

    // A document that has a file proposes its full path; a new one proposes its title with the
    // extension.
    EXPECT_EQ(m_fileDialogs->Requests().back().proposedName, source.c_str());
    EXPECT_EQ(ReadAll(target), kEveryFourth);
    EXPECT_EQ(ReadAll(source), kSpectrum);
    EXPECT_EQ(doc->GetPathName(), target.c_str());
    EXPECT_EQ(doc->GetTitle(), "every4.asc");
    // Saving selects lines for the file and leaves the document's own nine in place.
    EXPECT_EQ(doc->m_dataLines.GetSize(), spectrel::LineCount(9));
    EXPECT_EQ(RecentList(), (std::vector<std::string> {target, source}));
    EXPECT_TRUE(Messages().empty());

    // A cancelled Save As writes nothing and changes nothing.
    m_fileDialogs->Cancel();
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(doc->GetPathName(), target.c_str());
    // The listing also shows that neither save left a temporary file behind.
    EXPECT_EQ(FolderNames(), (std::vector<std::string> {"every4.asc", "source.asc"}));
}

TEST_F(FileCommandsTest, SaveReplacesAWritableFileWithoutAQuestion)
{
    const std::string path = Write("own.asc", kSpectrum);
    ::chmod(path.c_str(), 0640);
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(m_fileDialogs->Requests().empty());
    EXPECT_EQ(ReadAll(path), kEverySixteenth);
    // The document still holds all its lines: another interval selects anew.
    doc->m_nKeepEvery = 4;
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ReadAll(path), kEveryFourth);
    // The selection is made from the nine lines in memory. Made from the three lines just written,
    // an interval of 4 would leave only the first, so a repeated save shows the difference.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ReadAll(path), kEveryFourth);

    EXPECT_TRUE(m_fileDialogs->Requests().empty());
    // The mode set before the open must survive the saves, however the content gets replaced.
    EXPECT_EQ((fs::status(path).permissions() & fs::perms::all), fs::perms(0640));
    EXPECT_EQ(doc->GetPathName(), path.c_str());
    EXPECT_EQ(doc->GetTitle(), "own.asc");
    EXPECT_EQ(FolderNames(), std::vector<std::string> {"own.asc"});
    EXPECT_TRUE(Messages().empty());
}

// Save acts as Save As when the document's own file cannot take it.
struct SaveAsFallback {
    const char* name;
    // Runs after the document has been opened, so the file changes under an open document.
    void (*arrange)(const std::string& path);
};

class SaveFallbackTest : public FileCommandsTest, public testing::WithParamInterface<SaveAsFallback> {};

const SaveAsFallback kSaveFallbacks[] = {
    {"FileDeleted", [](const std::string& path) { fs::remove(path); }},
    // No write bit: refused even for root, which may write any file.
    {"NoWriteBits", [](const std::string& path) { ::chmod(path.c_str(), 0444); }},
};

TEST_P(SaveFallbackTest, SaveShowsTheSaveAsDialog)
{
    const std::string path = Write("original.asc", kSpectrum);
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    GetParam().arrange(path);
    // The deleted file has no content to remember; the comparison further down is made just for
    // the case in which the original still exists.
    const std::string before = fs::exists(path) ? ReadAll(path) : std::string();

    const std::string target = PathOf("copy.asc");
    m_fileDialogs->ChooseFile(target.c_str());
    Command(ID_FILE_SAVE);
    ASSERT_EQ(m_fileDialogs->Requests().size(), 1u);
    EXPECT_EQ(m_fileDialogs->Requests().front().title, "Save As");
    // The dialog starts from the document's own path even when no file is there any more.
    EXPECT_EQ(m_fileDialogs->Requests().front().proposedName, path.c_str());
    EXPECT_EQ(ReadAll(target), kEverySixteenth);
    EXPECT_EQ(doc->GetPathName(), target.c_str());
    if (fs::exists(path)) {
        EXPECT_EQ(ReadAll(path), before);
    }
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveFallbackTest, testing::ValuesIn(kSaveFallbacks), SPECTREL_CASE_NAMES);

TEST_F(FileCommandsTest, SaveOfANewDocumentActsAsSaveAs)
{
    NewDocument();
    m_fileDialogs->Cancel();
    Command(ID_FILE_SAVE);
    ASSERT_EQ(m_fileDialogs->Requests().size(), 1u);
    EXPECT_EQ(m_fileDialogs->Requests().front().proposedName, "Spectrel1.asc");
    // The cancelled dialog must end the save without creating a file under the proposed name.
    EXPECT_TRUE(FolderNames().empty());
}

// What stands at the target's path before a save.
enum class Target { none, file, readOnlyFile, folder };

// A failing save: what to arrange, and the message it must give.
struct SaveFailure {
    const char* name;
    Target target;
    // 16 is the ordinary interval; the negative one makes the save fail without any fault in the
    // file system.
    int keepEvery;
    int writeErrno;  // through the file fault seam, 0 for none
    const char* targetName;
    const char* message;  // %1 stands for the target's full path
};

class SaveFailureTest : public FileCommandsTest, public testing::WithParamInterface<SaveFailure> {};

const SaveFailure kSaveFailures[] = {
    {"DiskFullOverAFile", Target::file, 16, ENOSPC, "target.asc", "Disk full while accessing %1."},
    {"DiskFullOnANewFile", Target::none, 16, ENOSPC, "target.asc", "Disk full while accessing %1."},
    {"WriteErrorOverAFile", Target::file, 16, EIO, "target.asc",
     "A hardware I/O error was reported while accessing %1."},
    {"NegativeInterval", Target::file, -3, 0, "target.asc", "Failed to save document."},
    {"MissingFolder", Target::none, 16, 0, "nowhere/target.asc", "%1 contains an invalid path."},
    {"ReadOnlyTarget", Target::readOnlyFile, 16, 0, "target.asc", "Access to %1 was denied."},
    {"FolderAsTarget", Target::folder, 16, 0, "target.asc", "Access to %1 was denied."},
};

TEST_P(SaveFailureTest, GivesItsOneMessageAndLeavesTargetAndDocumentAsTheyWere)
{
    const SaveFailure& failure = GetParam();
    const std::string source = Write("source.asc", kSpectrum);
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(source.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->m_nKeepEvery = failure.keepEvery;
    const std::string target = PathOf(failure.targetName);
    // Differs from anything the source could produce, so even a partial overwrite of the target
    // would show.
    const std::string previous = "#DATA\nprevious content\n";
    // 0604 is an unlikely default, so a target that was recreated with fresh permissions would be
    // noticed. The value is used just for the cases in which the target is a file.
    const fs::perms mode = fs::perms(failure.target == Target::readOnlyFile ? 0444 : 0604);
    const bool targetIsFile = failure.target == Target::file || failure.target == Target::readOnlyFile;
    if (targetIsFile) {
        // The content goes in before the mode is set, since a file with mode 0444 could refuse the
        // write.
        Write(failure.targetName, previous);
        fs::permissions(target, mode);
    } else if (failure.target == Target::folder) {
        fs::create_directory(target);
    }
    // Taken after the target has been arranged and before the save, so a temporary file left by
    // the failure would make the lists differ.
    const std::vector<std::string> namesBefore = FolderNames();
    {
        // The fault hits every file in the folder, the temporary one too.
        spectrel::FaultyFileSystem files;
        if (failure.writeErrno != 0)
            files.Add({Call::write, CString(m_dir.path().toStdString()), failure.writeErrno, 1});
        // Declared after files, so the application has its former file system back before files is
        // destroyed. The save must run inside this block to meet the fault.
        const spectrel::ScopedFileSystem installed(theApp, files);
        SaveAs(target);
    }

    std::string expected = failure.message;
    if (const std::size_t at = expected.find("%1"); at != std::string::npos)
        expected.replace(at, 2, target);
    EXPECT_EQ(Messages(), std::vector<std::string> {expected});
    EXPECT_EQ(FolderNames(), namesBefore);
    if (targetIsFile) {
        EXPECT_EQ(ReadAll(target), previous);
        EXPECT_EQ((fs::status(target).permissions() & fs::perms::all), mode);
    }
    // The document moves to the new path after a successful save; here it must still belong to its
    // source.
    EXPECT_EQ(doc->GetPathName(), source.c_str());
    EXPECT_EQ(doc->GetTitle(), "source.asc");
    EXPECT_EQ(doc->m_dataLines.GetSize(), spectrel::LineCount(9));
    EXPECT_EQ(RecentList(), std::vector<std::string> {source});
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveFailureTest, testing::ValuesIn(kSaveFailures), SPECTREL_CASE_NAMES);

TEST_F(FileCommandsTest, CloseAndExitNeverAsk)
{
    const std::string path = Write("close.asc", kSpectrum);
    CSpectrelDoc* doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    // Changes the interval without saving, so closing has something it could ask about.
    doc->m_nKeepEvery = 3;
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_TRUE(Frame()->GetChildren().empty());

    // Opened again, the interval is back at 16.
    doc = dynamic_cast<CSpectrelDoc*>(theApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_nKeepEvery, 16);
    SaveAs(PathOf("saved.asc"));
    // The exit meets two open documents, one with a file and one untitled, and must close both
    // without a message.
    NewDocument();
    Command(ID_APP_EXIT);
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace

namespace {

// The wait cursor of a file operation has ended when its failure message
// opens.
TEST_F(FileCommandsTest, WaitCursorEndsBeforeAFailureMessage)
{
    // An ordinary file used as if it were a folder: no path below it can be opened or created, so
    // one file makes both Open and Save As fail.
    const std::string plainFile = Write("plain", "x");
    struct Failure {
        const char* name;
        bool save;  // else open
    };
    const Failure failures[] = {{"open", false}, {"save", true}};
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Leaves the message of the round before out of the count, so exactly one is expected each
        // time.
        m_messages->Clear();
        if (failure.save) {
            NewDocument();
            SaveAs(plainFile + "/new.asc");
        } else {
            OpenThroughDialog(plainFile + "/missing.asc");
        }
        ASSERT_EQ(m_messages->Messages().size(), 1u);
        // Looks at the cursor state recorded with the message, at the moment it was shown. The
        // next line checks the state after the command.
        EXPECT_FALSE(m_messages->Messages().front().overrideCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Opening a document that is open brings its window back from an icon,
// and the main window too.
TEST_F(FileCommandsTest, OpeningAnOpenDocumentRestoresMinimisedWindows)
{
    const std::string path = Write("sample.asc", kSpectrum);
    OpenThroughDialog(path);
    CMDIChildWnd* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    // A second document takes the activation, so that opening the first again has to bring its
    // window forward.
    NewDocument();
    ASSERT_NE(ActiveChild(), child);
    struct Minimised {
        bool document;
        bool main;
    };
    // Covers the document window alone, the main window alone and both together, since each has to
    // be restored.
    const Minimised cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Minimised& minimised : cases) {
        SCOPED_TRACE(testing::Message() << "document " << minimised.document << ", main " << minimised.main);
        if (minimised.document)
            child->GetSubWindow()->showMinimized();
        if (minimised.main)
            Frame()->GetWidget()->showMinimized();
        ProcessEvents();
        // Confirms the starting state: minimising the main window alone must not count as an icon
        // for the document window.
        ASSERT_EQ(child->IsIconic(), minimised.document);
        OpenThroughDialog(path);
        EXPECT_EQ(DocumentCount(), 2u);
        EXPECT_FALSE(child->IsIconic());
        EXPECT_FALSE(Frame()->GetWidget()->isMinimized());
        EXPECT_EQ(ActiveChild(), child);
        // Activates the second document again, so that the next round also starts with the
        // sample's window inactive.
        Frame()->MDIActivate(Frame()->GetChildren().back());
        ProcessEvents();
    }
}

}  // namespace
