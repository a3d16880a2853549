// CWinApp: where the profile lives, and reading it at start-up and writing
// it at exit.

#include "win_app.h"

#include "profile.h"

void CWinApp::LoadSysPolicies()
{
    m_bNoRecentDocsHistory = spectrel::ReadNoRecentDocsHistoryPolicy();
}

void CWinApp::SetRegistryKey(const char* registryKey)
{
    m_pszRegistryKey = registryKey;
}

void CWinApp::LoadStdProfileSettings(int maxMRU)
{
    spectrel::Profile profile(m_pszRegistryKey, m_pszAppName);
    m_profileSettings = spectrel::LoadStdProfileSettings(profile, m_bNoRecentDocsHistory, maxMRU);
}

void CWinApp::SaveStdProfileSettings()
{
    // Nothing to write before a profile location was set (a start that
    // failed before it).
    if (m_pszRegistryKey.IsEmpty())
        return;
    spectrel::Profile profile(m_pszRegistryKey, m_pszAppName);
    spectrel::SaveStdProfileSettings(profile, m_profileSettings);
}
