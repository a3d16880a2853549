#pragma once
// The application's standard profile settings: the recent-file list and the
// number of print-preview pages, read once at start-up and written once at
// exit. CWinApp owns the result.

#include "recent_file_list.h"

#include <memory>

class ProfileStore;

namespace spectrel {

struct StdProfileSettings {
    // None when the policy forbids a recent-file list for this run.
    std::unique_ptr<CRecentFileList> recentFileList;
    // 0: never chosen; 1 or 2: pages side by side in the preview.
    unsigned numPreviewPages = 0;
};

inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr const char* kRecentFileEntryFormat = "File%d";
inline constexpr int kRecentFileMaxDisplayLength = 30;
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPreviewPagesEntry = "PreviewPages";

// Creates the recent-file list with `maxMRU` places (none when `maxMRU` is 0
// or `noRecentDocsHistory` is set) and reads it, then the preview pages.
StdProfileSettings LoadStdProfileSettings(ProfileStore& profile, bool noRecentDocsHistory, int maxMRU = 8);

// Rewrites the recent-file section when there is a list, and the preview
// pages only when they are not 0.
void SaveStdProfileSettings(ProfileStore& profile, const StdProfileSettings& settings);

}  // namespace spectrel
