/*
 * Checks how the recent file list and the number of preview pages are loaded from a profile and
 * saved back. A fake store holds the values and logs writes and deletes in order, so the tests can
 * tell what a save touched as well as what it left.
 */
#include "fake_profile_store.h"

#include "framework/ui/models/std_profile_settings.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

FakeProfileStore StoredProfile()
{
    FakeProfileStore profile;
    profile.Set("Recent File List", "File1", "/d/a.asc");
    profile.Set("Recent File List", "File2", "/d/b.asc");
    profile.Set("Settings", "PreviewPages", "2");
    return profile;
}

TEST(StdProfileSettings, LoadsTheListAndThePreviewPages)
{
    FakeProfileStore profile = StoredProfile();
    const spectrel::StdProfileSettings settings = spectrel::LoadStdProfileSettings(profile, false);
    ASSERT_TRUE(settings.recentFileList);
    // The size counts places, 8 by default, and not the two files stored.
    EXPECT_EQ(settings.recentFileList->GetSize(), 8);
    EXPECT_EQ((*settings.recentFileList)[1], "/d/b.asc");
    EXPECT_EQ(settings.numPreviewPages, 2u);
    EXPECT_TRUE(profile.log.empty());
}

// Without a list, saving must leave the stored one alone: File1 is still there afterwards and the
// log shows no delete.
TEST(StdProfileSettings, PolicyOrNoPlacesKeepNoListButReadThePreviewPages)
{
    for (const auto& [policy, places] : {std::pair {true, 8}, std::pair {false, 0}}) {
        FakeProfileStore profile = StoredProfile();
        spectrel::StdProfileSettings settings = spectrel::LoadStdProfileSettings(profile, policy, places);
        EXPECT_FALSE(settings.recentFileList);
        EXPECT_EQ(settings.numPreviewPages, 2u);
        spectrel::SaveStdProfileSettings(profile, settings);
        EXPECT_EQ(profile.log, (Log {"write Settings/PreviewPages=2"}));
        EXPECT_EQ(profile.values.at({"Recent File List", "File1"}), "/d/a.asc");
    }
}

// The section is deleted before the entries are written, so old entries cannot outlive a shorter
// list. A page count of 0 is not written.
TEST(StdProfileSettings, SavesTheListWholeAndPreviewPagesOnlyWhenNotZero)
{
    FakeProfileStore profile;
    spectrel::StdProfileSettings settings = spectrel::LoadStdProfileSettings(profile, false);
    EXPECT_EQ(settings.numPreviewPages, 0u);
    spectrel::SaveStdProfileSettings(profile, settings);
    EXPECT_EQ(profile.log, (Log {"delete Recent File List"}));

    // Drops the first save's entry so that the log below holds the second save alone.
    profile.log.clear();
    settings.recentFileList->Add("/d/c.asc");
    settings.numPreviewPages = 1;
    spectrel::SaveStdProfileSettings(profile, settings);
    EXPECT_EQ(profile.log, (Log {"delete Recent File List", "write Recent File List/File1=/d/c.asc",
                                 "write Settings/PreviewPages=1"}));
}

}  // namespace
