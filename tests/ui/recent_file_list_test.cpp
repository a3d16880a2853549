/*
 * Exercises the recent file list in three roles: keeping paths in order, shortening them for
 * display and menus, and loading and storing them in a profile. The order tests replay a series of
 * Add and Remove steps from a table and compare all places afterwards. Each test builds its own
 * list with MakeList, and the profile test replaces the real storage with a FakeProfileStore,
 * whose log shows the order of writes.
 */
#include "fake_profile_store.h"

#include "framework/base/exceptions.h"
#include "framework/ui/models/recent_file_list.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Eight places, entries numbered from File1 in the given section, and display names of up to 30
// characters.
CRecentFileList MakeList()
{
    return CRecentFileList(8, "Recent File List", "File%d", 30);
}

// Copies every place, used or not: GetSize counts places and not files, so a list with one file
// still gives eight strings, seven of them empty.
Names Places(const CRecentFileList& list)
{
    Names names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i].Str());
    return names;
}

std::string F(int n)
{
    return "/data/f" + std::to_string(n) + ".asc";
}

// One step: a path to add, or a place to remove.
struct Step {
    std::string add;
    // The default marks a step that adds.
    int remove = -1;
};

Step Add(std::string path)
{
    return {std::move(path)};
}
Step Remove(int place)
{
    return {{}, place};
}

// One file more than the list has places, so f1 has already been pushed out when the steps end.
std::vector<Step> Nine()
{
    std::vector<Step> steps;
    for (int n = 1; n <= 9; ++n)
        steps.push_back(Add(F(n)));
    return steps;
}

std::vector<Step> NineThen(std::vector<Step> more)
{
    std::vector<Step> steps = Nine();
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

struct ListCase {
    const char* name;
    std::vector<Step> steps;
    Names expected;
};

// Must stay above the table: objects in one source file are initialised from top to bottom, and a
// row below uses this string.
const std::string kCwd = std::filesystem::current_path().string();

// Paths are compared in normalised form but kept as given, and letter case matters. After nine
// files f9 is on top and f1 is gone; adding f1 again puts it on top and pushes out f2, now the
// oldest. Removing moves the later places up by one and leaves the last one empty.
const ListCase kListCases[] = {
    {"nine files keep the last eight, newest first", Nine(), {F(9), F(8), F(7), F(6), F(5), F(4), F(3), F(2)}},
    {"the oldest reopened moves to the top without a duplicate",
     NineThen({Add(F(2))}),
     {F(2), F(9), F(8), F(7), F(6), F(5), F(4), F(3)}},
    {"one in the middle reopened", NineThen({Add(F(6))}), {F(6), F(9), F(8), F(7), F(5), F(4), F(3), F(2)}},
    {"the newest reopened changes nothing", NineThen({Add(F(9))}), {F(9), F(8), F(7), F(6), F(5), F(4), F(3), F(2)}},
    {"a pushed-out file comes back and pushes the next one out",
     NineThen({Add(F(1))}),
     {F(1), F(9), F(8), F(7), F(6), F(5), F(4), F(3)}},
    {"other letter case is another file",
     {Add("/d/A.asc"), Add("/d/a.asc")},
     {"/d/a.asc", "/d/A.asc", "", "", "", "", "", ""}},
    {"equal normalised forms are one entry, kept as last given",
     {Add("/d/a.asc"), Add("/d/./x/..//a.asc")},
     {"/d/./x/..//a.asc", "", "", "", "", "", "", ""}},
    {"a relative path is made absolute", {Add("rel.asc")}, {kCwd + "/rel.asc", "", "", "", "", "", "", ""}},
    {"removing the top shifts the rest up", NineThen({Remove(0)}), {F(8), F(7), F(6), F(5), F(4), F(3), F(2), ""}},
    {"removing a middle place", NineThen({Remove(3)}), {F(9), F(8), F(7), F(5), F(4), F(3), F(2), ""}},
    {"removing the last place", NineThen({Remove(7)}), {F(9), F(8), F(7), F(6), F(5), F(4), F(3), ""}},
    {"removing outside the list changes nothing",
     {Add(F(1)), Remove(8), Remove(-1)},
     {F(1), "", "", "", "", "", "", ""}},
    {"a removed place is filled from the top again",
     {Add(F(1)), Add(F(2)), Remove(0), Add(F(3))},
     {F(3), F(1), "", "", "", "", "", ""}},
};

class RecentFileListTest : public testing::TestWithParam<ListCase> {};

TEST_P(RecentFileListTest, KeepsPlacesInOrder)
{
    CRecentFileList list = MakeList();
    for (const Step& step : GetParam().steps) {
        // Remove(-1) looks like an adding step by its number, so the empty path tells the two
        // apart. An empty path can therefore not be added through a Step; the next test does that
        // directly.
        if (step.remove >= 0 || step.add.empty())
            list.Remove(step.remove);
        else
            list.Add(CString(step.add));
    }
    EXPECT_EQ(Places(list), GetParam().expected);
    EXPECT_EQ(list.IsEmpty(), GetParam().expected.front().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RecentFileListTest, testing::ValuesIn(kListCases), SPECTREL_CASE_NAMES);

// Add must refuse a bad path before it changes anything, so the places are compared again after
// each refusal.
TEST(RecentFileListPaths, TooLongOrEmptyIsAnInvalidPathAndChangesNothing)
{
    CRecentFileList list = MakeList();
    list.Add(CString(F(1)));
    // PATH_MAX counts the terminating NUL, so this is the longest path that fits; one more byte
    // must be refused.
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'a');  // PATH_MAX - 1 bytes
    for (const std::string& bad : {std::string(), longest + "b", longest + "/b.asc"}) {
        try {
            list.Add(CString(bad));
            // Reached only if Add did not throw.
            ADD_FAILURE() << "accepted a path of " << bad.size() << " bytes";
        } catch (const CFileException& failure) {
            EXPECT_EQ(failure.m_cause, CFileException::badPath);
        }
        EXPECT_EQ(Places(list), (Names {F(1), "", "", "", "", "", "", ""}));
    }
    // The limit itself must be accepted, which shows that the refusals above do not start one byte
    // early.
    list.Add(CString(longest));
    EXPECT_EQ(list[0].Str(), longest);
}

struct DisplayCase {
    const char* name;
    std::string path;
    std::string currentDir;
    std::string expected;
};

// A file directly in the current folder shows only its name, however long. Other paths over 30
// characters keep the first folder, then "/...", then as many last folders as fit: for sample.asc,
// "/home/.../2024/sample.asc" has 25 characters, and "/spectra" would make it 33. If even the name
// does not fit behind "/home/...", it stands alone and is not cut, as with the 36 characters of
// the file in the root. The row with umlauts has 30 characters but 32 bytes and stays whole.
const DisplayCase kDisplayCases[] = {
    {"in the current folder: the file name", "/home/u/data/x.asc", "/home/u/data", "x.asc"},
    {"in the current folder, long name: not shortened", "/home/u/a_very_long_spectrum_file_name_2024.asc", "/home/u",
     "a_very_long_spectrum_file_name_2024.asc"},
    {"a subfolder of the current folder: the path", "/home/u/sub/x.asc", "/home/u", "/home/u/sub/x.asc"},
    {"short path elsewhere: unchanged", "/home/u/x.asc", "/tmp", "/home/u/x.asc"},
    {"exactly 30 characters: unchanged", "/home/user/spectra/abcdefg.asc", "/tmp", "/home/user/spectra/abcdefg.asc"},
    {"31 characters: shortened", "/home/user/spectra/abcdefgh.asc", "/tmp", "/home/.../spectra/abcdefgh.asc"},
    {"as many last folders as fit", "/home/user/projects/spectra/2024/sample.asc", "/tmp", "/home/.../2024/sample.asc"},
    {"only the file name fits behind the head", "/home/user/projects/spectra/long_sample_x.asc", "/tmp",
     "/home/.../long_sample_x.asc"},
    {"head, \"/...\", \"/\" and name exactly 30", "/home/u/v/w/x/y/z/sample_twenty_20.asc", "/tmp",
     "/home/.../sample_twenty_20.asc"},
    {"head, \"/...\", \"/\" and name over 30: the name alone", "/home/u/v/w/x/y/z/sample_twenty_201.asc", "/tmp",
     "sample_twenty_201.asc"},
    {"a long first folder: the name alone", "/a_very_long_first_folder_name/b/x.asc", "/tmp", "x.asc"},
    {"a file in the first folder: the name alone", "/home/spectrum_with_a_long_name.asc", "/tmp",
     "spectrum_with_a_long_name.asc"},
    {"a file in the root: the name alone", "/spectrum_with_a_really_long_name.asc", "/tmp",
     "spectrum_with_a_really_long_name.asc"},
    {"kept unfolded, shown folded", "/home/u/link/../x.asc", "/tmp", "/home/u/x.asc"},
    {"folded before the folder is compared", "/home/u/data/./x.asc", "/home/u/data", "x.asc"},
    {"UTF-8 counts characters, not bytes", "/home/jürgen/spektren/grün.asc", "/tmp", "/home/jürgen/spektren/grün.asc"},
};

class RecentFileDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(RecentFileDisplayTest, ShortensToThirtyCharacters)
{
    CRecentFileList list = MakeList();
    list.Add(CString(GetParam().path));
    // The current folder is an argument, so the result does not depend on where the test runs.
    EXPECT_EQ(list.GetDisplayName(0, CString(GetParam().currentDir)).Str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RecentFileDisplayTest, testing::ValuesIn(kDisplayCases), SPECTREL_CASE_NAMES);

// A single ampersand in a menu text marks the access key, so those belonging to a path are
// doubled: "a&b&&c.asc" becomes "a&&b&&&&c.asc". The number's own ampersand stays single.
TEST(RecentFileMenu, NumbersEntriesAndDoublesAmpersands)
{
    CRecentFileList list = MakeList();
    list.Add("/tmp/first.asc");
    list.Add("/tmp/R&D/a&b&&c.asc");
    EXPECT_EQ(list.GetMenuItemText(0, "/tmp/R&D").Str(), "&1 a&&b&&&&c.asc");
    EXPECT_EQ(list.GetMenuItemText(0, "/home").Str(), "&1 /tmp/R&&D/a&&b&&&&c.asc");
    EXPECT_EQ(list.GetMenuItemText(1, "/tmp").Str(), "&2 first.asc");

    // Numbers 1 to 9 use their digit as access key and 10 uses its 0; the rows above 10 have none.
    const std::pair<int, const char*> prefixes[] = {{1, "&1 "},   {8, "&8 "},  {9, "&9 "},
                                                    {10, "1&0 "}, {11, "11 "}, {16, "16 "}};
    for (const auto& [number, prefix] : prefixes)
        EXPECT_EQ(RecentFileMenuPrefix(number).Str(), prefix) << number;
}

TEST(RecentFileProfile, ReadsEightValuesAndRewritesTheSection)
{
    FakeProfileStore profile;
    profile.Set("Recent File List", "File1", "/d/one.asc");
    profile.Set("Recent File List", "File3", "/d/three.asc");
    profile.Set("Recent File List", "File8", "/d/eight.asc");
    // Beyond the eight places, so it is not read, and neither is "Stray", which fits no numbered
    // entry.
    profile.Set("Recent File List", "File9", "/d/nine.asc");
    profile.Set("Recent File List", "Stray", "/d/stray.asc");

    CRecentFileList list = MakeList();
    list.ReadList(profile);
    // Gaps survive reading: without a File2 value the second place stays empty.
    EXPECT_EQ(Places(list), (Names {"/d/one.asc", "", "/d/three.asc", "", "", "", "", "/d/eight.asc"}));

    list.Remove(0);
    list.WriteList(profile);
    // Removing the top moved three.asc from place 3 to 2 and eight.asc from 8 to 7, hence File2
    // and File7. The section is deleted first, because deleting it later would take the new values
    // too, and empty places are not written.
    EXPECT_EQ(profile.log,
              (std::vector<std::string> {"delete Recent File List", "write Recent File List/File2=/d/three.asc",
                                         "write Recent File List/File7=/d/eight.asc"}));
    // File9 and Stray went with the old section, leaving just the two entries written.
    EXPECT_EQ(profile.values.size(), 2u);
}

}  // namespace
