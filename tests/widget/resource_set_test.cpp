// The framework reads the resources the program hands it: the program's
// strings first, the framework's standard texts after them, and nothing
// for a kind the program leaves out.

#include "framework/base/standard_ids.h"
#include "framework/base/string_resource.h"
#include "framework/ui/resources/resource_loading.h"

#include <gtest/gtest.h>

namespace {

// Installs resource sets of its own making and checks what the lookups then return. A test builds
// a local ResourceSet, Use hands its address to SetResources, and AfxLoadString or the Find calls
// read through it. TearDown brings back the set that was active before, so other tests see the
// program's resources again.
constexpr unsigned kOwnString = 7;

constexpr StringEntry kOwnStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Waiting for a spectrum"},
    {kOwnString, "own text"},
};

const char* FindOwnString(unsigned id)
{
    return FindStringEntry(kOwnStrings, id);
}

// Puts a set in place for one test and the program's back after it.
class ResourceSetTest : public ::testing::Test {
protected:
    void Use(const spectrel::ResourceSet& set) { spectrel::SetResources(&set); }
    void TearDown() override { spectrel::SetResources(m_previous); }

private:
    // Read while the fixture is constructed, before a test body can call Use, so it is the set to
    // restore.
    const spectrel::ResourceSet* m_previous = &spectrel::GetResources();
};

struct StringCase {
    const char* name;
    bool ownStrings;
    unsigned id;
    bool found;
    const char* text;
};

const StringCase kStringCases[] = {
    {"the program's text replaces a standard one", true, AFX_IDS_IDLEMESSAGE, true, "Waiting for a spectrum"},
    {"the program's own number", true, kOwnString, true, "own text"},
    {"a standard text the program does not have", true, ID_FILE_OPEN, true, "Open an existing document\nOpen"},
    {"a number neither knows", true, 4242, false, ""},
    {"standard texts without any program string", false, AFX_IDS_IDLEMESSAGE, true, "Ready"},
    {"no program string, no standard text", false, kOwnString, false, ""},
};

TEST_F(ResourceSetTest, StringsComeFromTheProgramThenTheFramework)
{
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.name);
        spectrel::ResourceSet set;
        // Without a finder the set has no program strings, and the framework's texts are all that
        // is left.
        if (c.ownStrings)
            set.findString = FindOwnString;
        Use(set);
        // Filled beforehand to show that a failed lookup empties the text and does not leave the
        // old value.
        CString text = "stale";
        EXPECT_EQ(AfxLoadString(c.id, text), c.found);
        EXPECT_EQ(text.Str(), c.text);
    }
}

TEST_F(ResourceSetTest, KindsLeftOutFindNothing)
{
    const spectrel::ResourceSet set;
    Use(set);
    EXPECT_EQ(spectrel::GetResources().FindMenu(128), nullptr);
    EXPECT_EQ(spectrel::GetResources().FindDialog(100), nullptr);
    EXPECT_EQ(spectrel::GetResources().FindToolBar(128), nullptr);
    EXPECT_EQ(spectrel::GetResources().FindIcon(128), nullptr);
    EXPECT_EQ(spectrel::GetResources().FindDesktopTexts(129), nullptr);
    EXPECT_TRUE(spectrel::GetResources().FindAccelerators(128).empty());
}

}  // namespace
