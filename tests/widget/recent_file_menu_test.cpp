// The recent-file entries of the File menu in the running program: the
// placeholder, the entries rebuilt each time the menu opens, choosing an
// entry, and a failed entry removed after its message.

#include "support/app_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/base/document.h"
#include "framework/ui/models/recent_file_list.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A recent-file item as the user sees it.
struct Item {
    // As the menu holds it: '&' before the entry's digit, and '&&' for an ampersand in a file
    // name.
    QString text;
    unsigned nID;
    bool enabled;
    friend bool operator==(const Item&, const Item&) = default;
    // GoogleTest prints items through this when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const Item& item)
    {
        return out << item.text.toStdString() << " (" << item.nID << (item.enabled ? ", enabled)" : ", grayed)");
    }
};

// Runs each test with a temporary folder as the current one, so that entries for files written
// there have short, predictable texts.
class RecentFileMenuTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Files in the current folder show by their names alone.
        m_previousDir = fs::current_path();
        // The current folder belongs to the whole process, so TearDown has to put the old one back
        // for later tests.
        fs::current_path(m_dir.path().toStdString());
    }
    void TearDown() override
    {
        // Runs before m_dir is destroyed, so the process is out of the folder when it is deleted.
        fs::current_path(m_previousDir);
        AppTest::TearDown();
    }

    // Creates a small data file and returns its full path. A folder in `name` must exist already,
    // as the stream does not create one.
    std::string Write(const std::string& name) const
    {
        const std::string path = (fs::path(m_dir.path().toStdString()) / name).string();
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the path is returned.
        std::ofstream(path) << "#DATA\n1\n2\n";
        return path;
    }

    // The visible recent-file items of the File menu just opened.
    std::vector<Item> RecentItems()
    {
        std::vector<Item> items;
        for (QAction* action : OpenPopup("&File")->actions()) {
            // An action without a number gives 0 here and falls outside the range below.
            const unsigned nID = action->data().toUInt();
            if (action->isVisible() && nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16)
                items.push_back({action->text(), nID, action->isEnabled()});
        }
        return items;
    }
    // Opens the menu anew, so the result matches the list as it is now. Null when no visible entry
    // has the number.
    QAction* RecentAction(unsigned nID)
    {
        for (QAction* action : OpenPopup("&File")->actions())
            if (action->isVisible() && action->data().toUInt() == nID)
                return action;
        return nullptr;
    }
    void CloseAll()
    {
        theApp.CloseAllDocuments();
        ProcessEvents();
    }

    QTemporaryDir m_dir;
    fs::path m_previousDir;
};

// The placeholder carries the first entry's number, so only its text and grayed state tell it from
// a real entry.
const std::vector<Item> kPlaceholderOnly = {{"Recent File", ID_FILE_MRU_FILE1, false}};

TEST_F(RecentFileMenuTest, AnEmptyListShowsTheGrayedPlaceholderInBothMenuBars)
{
    EXPECT_EQ(RecentItems(), kPlaceholderOnly);
    // A new document has no path, so it must not enter the list; the check is repeated with a
    // document open.
    NewDocument();
    EXPECT_EQ(RecentItems(), kPlaceholderOnly);
}

TEST_F(RecentFileMenuTest, EntriesFollowTheListEachTimeTheMenuOpens)
{
    const std::string first = Write("first.asc");
    const std::string second = Write("R&D.asc");
    ASSERT_NE(theApp.OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(second.c_str()), nullptr);
    // The file opened last comes first. Its '&' is doubled because a single one would mark a
    // shortcut letter.
    const std::vector<Item> expected = {{"&1 R&&D.asc", ID_FILE_MRU_FILE1, true},
                                        {"&2 first.asc", ID_FILE_MRU_FILE1 + 1, true}};
    EXPECT_EQ(RecentItems(), expected);
    // Opening the menu again builds the same items, not more.
    EXPECT_EQ(RecentItems(), expected);

    // A path outside the current folder shows shortened to 30 characters.
    fs::create_directories(m_dir.path().toStdString() + "/a_long_folder_name/another_one");
    const std::string deep = Write("a_long_folder_name/another_one/deep.asc");
    ASSERT_NE(theApp.OpenDocumentFile(deep.c_str()), nullptr);
    fs::current_path("/");
    const CString shown = theApp.GetRecentFileList()->GetDisplayName(0, "/");
    const QString text = RecentItems().front().text;
    EXPECT_TRUE(text.startsWith("&1 "));
    // Skips the three characters of "&1 "; what is left must equal the list's own display name.
    EXPECT_EQ(text.mid(3).toStdString(), shown.Str());
    EXPECT_LE(shown.Str().size(), 30u);
    EXPECT_TRUE(shown.Str().ends_with("/deep.asc")) << shown.Str();
}

TEST_F(RecentFileMenuTest, ChoosingAnEntryOpensItAndShowsItsPrompt)
{
    const std::string first = Write("first.asc");
    const std::string second = Write("second.asc");
    ASSERT_NE(theApp.OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(second.c_str()), nullptr);
    CloseAll();

    QMenu* popup = OpenPopup("&File");
    // second.asc was opened last and holds entry 1, so the number one higher belongs to first.asc.
    QAction* entry = FindAction(popup, ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(entry, nullptr);
    emit popup->hovered(entry);
    EXPECT_EQ(MessagePane(), "Open this document");
    entry->trigger();
    ProcessEvents();
    ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), first.c_str());
    // The opened entry moves to the top.
    EXPECT_EQ(RecentItems(), (std::vector<Item> {{"&1 first.asc", ID_FILE_MRU_FILE1, true},
                                                 {"&2 second.asc", ID_FILE_MRU_FILE1 + 1, true}}));
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(RecentFileMenuTest, AnEntryWhoseFileIsGoneIsRemovedAfterItsMessage)
{
    const std::string kept = Write("kept.asc");
    const std::string gone = Write("gone.asc");
    ASSERT_NE(theApp.OpenDocumentFile(kept.c_str()), nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(gone.c_str()), nullptr);
    CloseAll();
    // Deleted only after it was opened and closed, so its entry is still listed and the failure
    // comes when it is chosen.
    fs::remove(gone);

    QAction* entry = RecentAction(ID_FILE_MRU_FILE1);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(), "&1 gone.asc");
    entry->trigger();
    ProcessEvents();
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages().front().text, CString((gone + " was not found.").c_str()));
    EXPECT_EQ(Frame()->GetActiveDocument(), nullptr);
    EXPECT_EQ(RecentItems(), (std::vector<Item> {{"&1 kept.asc", ID_FILE_MRU_FILE1, true}}));

    // The last entry gone, the placeholder is back.
    fs::remove(kept);
    RecentAction(ID_FILE_MRU_FILE1)->trigger();
    ProcessEvents();
    // The count includes the first message, so 2 means one more for this entry.
    EXPECT_EQ(m_messages->Messages().size(), 2u);
    EXPECT_EQ(RecentItems(), kPlaceholderOnly);
}

TEST_F(RecentFileMenuTest, NineFilesKeepTheLastEightNewestFirst)
{
    std::vector<std::string> paths;
    for (const char* name : {"f1.asc", "f2.asc", "f3.asc", "f4.asc", "f5.asc", "f6.asc", "f7.asc", "f8.asc", "f9.asc"})
        paths.push_back(Write(name));
    for (const std::string& path : paths)
        ASSERT_NE(theApp.OpenDocumentFile(path.c_str()), nullptr);
    // f1 to f9 were opened in order: f9 is entry 1, f2 entry 8, and f1 has dropped out.
    std::vector<Item> items = RecentItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front().text, "&1 f9.asc");
    EXPECT_EQ(items.back().text, "&8 f2.asc");
    EXPECT_EQ(items.back().nID, ID_FILE_MRU_FILE1 + 7);

    // The oldest reopened moves to the top without a duplicate.
    CloseAll();
    // paths[1] is f2.asc, entry 8 until now. Moved to the top it pushes the others down by one,
    // which leaves f3.asc last and does not bring f1.asc back.
    ASSERT_NE(theApp.OpenDocumentFile(paths[1].c_str()), nullptr);
    items = RecentItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front().text, "&1 f2.asc");
    EXPECT_EQ(items[1].text, "&2 f9.asc");
    EXPECT_EQ(items.back().text, "&8 f3.asc");
}

TEST_F(RecentFileMenuTest, AnEntryThroughALinkedFolderReopensTheFileTheSystemNames)
{
    // "link/.." is the parent of the folder that link points at, not this
    // folder: the entry must reopen that file, not the one of the same name here.
    const std::string root = m_dir.path().toStdString();
    fs::create_directories(root + "/elsewhere/inner");
    fs::create_directory_symlink(root + "/elsewhere/inner", root + "/link");
    // The two files differ in content, so the line read later shows which one was opened.
    std::ofstream(root + "/elsewhere/x.asc") << "#DATA\nelsewhere\n";
    std::ofstream(root + "/x.asc") << "#DATA\nhere\n";
    const std::string throughLink = root + "/link/../x.asc";
    ASSERT_NE(theApp.OpenDocumentFile(throughLink.c_str()), nullptr);
    // With the document closed, the entry has to read the file again.
    CloseAll();

    QAction* entry = RecentAction(ID_FILE_MRU_FILE1);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ProcessEvents();
    auto* document = dynamic_cast<CSpectrelDoc*>(Frame()->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_dataLines.GetSize(), spectrel::LineCount(1));
    EXPECT_EQ(document->m_dataLines.ViewAt(spectrel::LineIndex(0)), "elsewhere");
    // The path keeps its "link/.."; collapsing it as text would name the x.asc of this folder.
    EXPECT_EQ(document->GetPathName(), CString(throughLink.c_str()));
}

}  // namespace
