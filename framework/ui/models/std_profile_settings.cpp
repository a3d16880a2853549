/*
 * Loading creates and fills the recent-file list only when it is allowed, and saving goes by what
 * the settings then hold.
 */
#include "std_profile_settings.h"

#include "profile_store.h"

namespace spectrel {

StdProfileSettings LoadStdProfileSettings(ProfileStore& profile, bool noRecentDocsHistory, int maxMRU)
{
    StdProfileSettings settings;
    if (maxMRU > 0 && !noRecentDocsHistory) {
        settings.recentFileList = std::make_unique<CRecentFileList>(maxMRU, kRecentFileSection, kRecentFileEntryFormat,
                                                                    kRecentFileMaxDisplayLength);
        settings.recentFileList->ReadList(profile);
    }
    // The default of 0 makes a missing value look the same as never chosen.
    settings.numPreviewPages = profile.GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
    return settings;
}

void SaveStdProfileSettings(ProfileStore& profile, const StdProfileSettings& settings)
{
    // Without a list the stored section is left untouched, so a run without history doesn't erase
    // the entries of earlier ones.
    if (settings.recentFileList)
        settings.recentFileList->WriteList(profile);
    if (settings.numPreviewPages != 0)
        profile.WriteProfileInt(kSettingsSection, kPreviewPagesEntry, settings.numPreviewPages);
}

}  // namespace spectrel
