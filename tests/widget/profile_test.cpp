/*
 * Checks how the profile's settings, the recent file list and the preview page count, travel to
 * and from an ini file on disk. SetUp points the environment at a temporary home, and this has to
 * happen before a Profile is built. Load and Save each open a Profile of their own, so a Save
 * followed by a Load goes through the file and not through shared objects. Raw text and plain
 * QSettings stand on the other side, to feed in chosen contents and to inspect what was written.
 */
#include "framework/ui/application/profile.h"
#include "framework/ui/models/std_profile_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const CString kCompany = "Local AppWizard-Generated Applications";
const CString kApplication = "Spectrel";

// Every test gets its own HOME and XDG_CONFIG_HOME.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Only the path is composed; the folder is not created, and the first-run test depends on
        // that.
        m_config = m_home.path() + QStringLiteral("/config");
        ::setenv("HOME", qPrintable(m_home.path()), 1);
        ::setenv("XDG_CONFIG_HOME", qPrintable(m_config), 1);
    }

    QString IniPath() const
    {
        return m_config + QStringLiteral("/Local AppWizard-Generated Applications/Spectrel.ini");
    }

    // Creates the folder if needed and replaces any earlier contents, which lets tests call it
    // once per case. A failed ASSERT leaves this helper, not the test that called it.
    void WriteFile(const QString& path, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Takes the group's decoded name: "Recent File List" finds the section written as
    // [Recent%20File%20List]. A group that does not exist gives an empty list.
    QStringList KeysOf(const QString& group) const
    {
        QSettings settings(IniPath(), QSettings::IniFormat);
        settings.beginGroup(group);
        return settings.childKeys();
    }

    static spectrel::StdProfileSettings Load(bool noRecentDocs = false)
    {
        spectrel::Profile profile(kCompany, kApplication);
        return spectrel::LoadStdProfileSettings(profile, noRecentDocs);
    }

    static void Save(const spectrel::StdProfileSettings& settings)
    {
        spectrel::Profile profile(kCompany, kApplication);
        spectrel::SaveStdProfileSettings(profile, settings);
    }

    // Includes the empty slots, so a list with two files still gives eight strings and gaps stay
    // visible. The list must exist, which it does not when the policy turns it off.
    static std::vector<std::string> Places(const spectrel::StdProfileSettings& settings)
    {
        std::vector<std::string> names;
        for (int i = 0; i < settings.recentFileList->GetSize(); ++i)
            names.push_back((*settings.recentFileList)[i].Str());
        return names;
    }

    QTemporaryDir m_home;
    QString m_config;
};

TEST_F(ProfileTest, LivesWhereQSettingsPutsTheUserIniFile)
{
    const spectrel::Profile profile(kCompany, kApplication);
    EXPECT_EQ(profile.FileName(), IniPath());
    const QSettings reference(QSettings::IniFormat, QSettings::UserScope, kCompany.GetString(),
                              kApplication.GetString());
    EXPECT_EQ(reference.fileName(), IniPath());

    ::unsetenv("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the path falls back to .config under HOME. SetUp sets the variable
    // again for the next test.
    EXPECT_EQ(spectrel::Profile(kCompany, kApplication).FileName(),
              m_home.path() + QStringLiteral("/.config/Local AppWizard-Generated Applications/Spectrel.ini"));
}

TEST_F(ProfileTest, FirstRunReadsDefaultsAndCreatesNothing)
{
    const spectrel::StdProfileSettings settings = Load();
    ASSERT_TRUE(settings.recentFileList);
    EXPECT_TRUE(settings.recentFileList->IsEmpty());
    EXPECT_EQ(settings.numPreviewPages, 0u);
    // Checks the folder and not just the file: reading must not even create the directory.
    EXPECT_FALSE(QFileInfo::exists(m_config));
}

TEST_F(ProfileTest, WrittenAtExitAndReadBackByTheNextRun)
{
    // The byte FC alone is not valid UTF-8, so the path survives only if its bytes are kept as
    // they are. The escape ends at "n", which is not a hex digit.
    const std::string latin1Path = "/data/gr\xFCn.asc";  // not UTF-8
    {
        spectrel::StdProfileSettings settings = Load();
        settings.recentFileList->Add("/data/first.asc");
        // Commas, semicolons, quotes, "=", "#", "@" and backslashes can carry meaning in an ini
        // file or in QSettings values, so they must come back unchanged.
        settings.recentFileList->Add("/data/a,b;c=d \"e\" #f @g\\h/ x.asc");
        settings.recentFileList->Add("/data/R&D lab/ä spectrum.asc");
        settings.recentFileList->Add(CString(latin1Path));
        settings.numPreviewPages = 2;
        Save(settings);
    }
    EXPECT_EQ(KeysOf("Recent File List"), (QStringList {"File1", "File2", "File3", "File4"}));

    const spectrel::StdProfileSettings next = Load();
    // The last file added comes first, and the four unused slots read back as empty strings.
    EXPECT_EQ(Places(next),
              (std::vector<std::string> {latin1Path, "/data/R&D lab/ä spectrum.asc",
                                         "/data/a,b;c=d \"e\" #f @g\\h/ x.asc", "/data/first.asc", "", "", "", ""}));
    EXPECT_EQ(next.numPreviewPages, 2u);
}

TEST_F(ProfileTest, RecentSectionIsDeletedAndRewrittenOtherSectionsStay)
{
    WriteFile(IniPath(),
              "[Recent%20File%20List]\nFile1=/d/1.asc\nFile2=/d/2.asc\nFile3=/d/3.asc\n"
              "File8=/d/8.asc\nStray=/d/stray.asc\n\n[Other]\nKeep=yes\n");
    spectrel::StdProfileSettings settings = Load();
    // File numbers start at 1 and list positions at 0, so File8 lands at position 7 and the gap
    // before it is kept.
    EXPECT_EQ(Places(settings),
              (std::vector<std::string> {"/d/1.asc", "/d/2.asc", "/d/3.asc", "", "", "", "", "/d/8.asc"}));
    settings.recentFileList->Remove(1);
    Save(settings);

    // Removing position 1 moves the later entries up by one: File3 becomes File2 and File8 becomes
    // File7. Stray is gone because the whole section is deleted before it is rewritten.
    EXPECT_EQ(KeysOf("Recent File List"), (QStringList {"File1", "File2", "File7"}));
    EXPECT_EQ(Places(Load()), (std::vector<std::string> {"/d/1.asc", "/d/3.asc", "", "", "", "", "/d/8.asc", ""}));
    EXPECT_EQ(QSettings(IniPath(), QSettings::IniFormat).value("Other/Keep").toString(), "yes");
    EXPECT_TRUE(KeysOf("Settings").isEmpty()) << "PreviewPages 0 is not written";
}

TEST_F(ProfileTest, MissingOrGarbageValuesGiveDefaults)
{
    // A value counts only if all of it is a number that fits: "2x" does not become 2, and
    // 99999999999 is beyond a 32-bit unsigned. QSettings splits "1,22" into a list, which gives 0
    // as well.
    const std::pair<QByteArray, unsigned> cases[] = {
        {"", 0},
        {"[Settings]\nPreviewPages=1\n", 1},
        {"[Settings]\nPreviewPages=abc\n", 0},
        {"[Settings]\nPreviewPages=2x\n", 0},
        {"[Settings]\nPreviewPages=99999999999\n", 0},
        {"[Settings]\nPreviewPages=\n", 0},
        {"[Settings]\nPreviewPages=1,22\n", 0},
        {"garbage without any structure \x01\x02\n[[[\n", 0},
    };
    for (const auto& [text, expected] : cases) {
        WriteFile(IniPath(), text);
        const spectrel::StdProfileSettings settings = Load();
        EXPECT_EQ(settings.numPreviewPages, expected) << text.constData();
        EXPECT_TRUE(settings.recentFileList->IsEmpty()) << text.constData();
    }
}

TEST_F(ProfileTest, AnUnreadableProfileGivesDefaultsAndItsWriteFailsSilently)
{
    // A directory of that name can be neither read nor written as a file, whatever rights the test
    // runs with.
    QDir().mkpath(IniPath());  // a folder where the file should be
    spectrel::StdProfileSettings settings = Load();
    EXPECT_TRUE(settings.recentFileList->IsEmpty());
    EXPECT_EQ(settings.numPreviewPages, 0u);
    settings.recentFileList->Add("/d/a.asc");
    settings.numPreviewPages = 2;
    Save(settings);
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(ProfileTest, TheInstanceThatEndsLastDecides)
{
    WriteFile(IniPath(), "[Recent%20File%20List]\nFile1=/d/old.asc\n");
    // The application keeps its profile open from start to exit.
    spectrel::Profile profile(kCompany, kApplication);
    spectrel::StdProfileSettings first = spectrel::LoadStdProfileSettings(profile, false);
    // The list in memory is now first.asc, old.asc, and it is not saved until the other instance
    // has finished.
    first.recentFileList->Add("/d/first.asc");

    // A second instance, started after this one, ends first with a full list.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child inherits the environment and so uses the same file. Its eight additions fill the
    // list and push old.asc out.
    if (child == 0) {
        spectrel::StdProfileSettings second = Load();
        for (int n = 1; n <= 8; ++n)
            second.recentFileList->Add(CString("/d/second" + std::to_string(n) + ".asc"));
        Save(second);
        // Skips destructors, so the child does not remove the temporary home that the parent still
        // uses, nor go on to run further tests. Save must therefore have written the file by the
        // time it returns.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child's full list reached the file; otherwise the final check could pass
    // without anything to overwrite.
    ASSERT_EQ(KeysOf("Recent File List").size(), 8);

    spectrel::SaveStdProfileSettings(profile, first);
    // This profile stays open, so its changes are flushed before Load reads the file through
    // another one.
    profile.Flush();
    // The parent's two files replace the child's eight entirely; nothing is merged, and File3 to
    // File8 are gone.
    EXPECT_EQ(Places(Load()), (std::vector<std::string> {"/d/first.asc", "/d/old.asc", "", "", "", "", "", ""}));
}

TEST_F(ProfileTest, PolicyValueTurnsTheRecentListOff)
{
    const QString policy = m_config + QStringLiteral("/Policies/Explorer.ini");
    EXPECT_FALSE(spectrel::ReadNoRecentDocsHistoryPolicy()) << "no policy file";
    // The value counts at the top of the file or under [General], which QSettings treats alike,
    // and any nonzero number such as 7 turns it on. Text, or the same key in another section, does
    // not.
    const std::pair<QByteArray, bool> cases[] = {
        {"NoRecentDocsHistory=1\n", true},
        {"[General]\nNoRecentDocsHistory=7\n", true},
        {"NoRecentDocsHistory=0\n", false},
        {"NoRecentDocsHistory=yes\n", false},
        {"[Explorer]\nNoRecentDocsHistory=1\n", false},
        {"OtherValue=1\n", false},
    };
    for (const auto& [text, expected] : cases) {
        WriteFile(policy, text);
        EXPECT_EQ(spectrel::ReadNoRecentDocsHistoryPolicy(), expected) << text.constData();
    }

    WriteFile(IniPath(), "[Recent%20File%20List]\nFile1=/d/kept.asc\n[Settings]\nPreviewPages=2\n");
    spectrel::StdProfileSettings settings = Load(true);
    EXPECT_FALSE(settings.recentFileList);
    EXPECT_EQ(settings.numPreviewPages, 2u);
    // With no list to save, the stored section must be left alone rather than deleted, so the
    // user's entries outlast the policy.
    Save(settings);
    EXPECT_EQ(QSettings(IniPath(), QSettings::IniFormat).value("Recent File List/File1").toString(), "/d/kept.asc");
}

}  // namespace
