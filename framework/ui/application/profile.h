#pragma once
// Profile: the per-user profile as an INI file,
//   $XDG_CONFIG_HOME/<company>/<application>.ini
// ($HOME/.config when XDG_CONFIG_HOME is not set), one INI group per
// section, value names unchanged. This is the file that
// QSettings(IniFormat, UserScope, company, application) uses; it is opened
// by its path because QSettings fixes its user folder once per process.
// On disk QSettings escapes a group name ("Recent%20File%20List") and
// reads it back unchanged.
//
// Strings are kept as text when they are valid UTF-8, else as their bytes
// (QSettings' "@ByteArray(...)"), so every path comes back byte for byte.
// Numbers are decimal text; text that is not a 32-bit number reads as the
// default. Reading creates nothing; writing creates the folder and file.
// Failures are silent.

#include "framework/ui/models/profile_store.h"

#include <QSettings>
#include <QString>

namespace spectrel {

class Profile final : public ProfileStore {
public:
    Profile(const CString& company, const CString& application);
    explicit Profile(const QString& iniPath);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    QString FileName() const { return m_settings.fileName(); }

    CString GetProfileString(const CString& section, const CString& entry,
                             const CString& defaultValue = CString()) override;
    unsigned GetProfileInt(const CString& section, const CString& entry, unsigned defaultValue) override;
    void WriteProfileString(const CString& section, const CString& entry, const CString& value) override;
    void WriteProfileInt(const CString& section, const CString& entry, unsigned value) override;
    void DeleteSection(const CString& section) override;

    // Writes pending changes to the file (also done on destruction).
    void Flush();

private:
    QVariant Value(const CString& section, const CString& entry) const;

    QSettings m_settings;
};

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
QString UserConfigFolder();

// The profile file of `application` under `company`.
QString IniPath(const CString& company, const CString& application);

// The policy value "NoRecentDocsHistory" from
// $XDG_CONFIG_HOME/Policies/Explorer.ini: true when present and not 0.
// Read it once per run, before the profile is loaded.
bool ReadNoRecentDocsHistoryPolicy();

}  // namespace spectrel
