// CWinApp: opening files (the Open command, a path from anywhere, the
// recent-file entries) and the recent-file list.

#include "win_app.h"

#include "doc_template.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/commands/recent_file_menu.h"
#include "shell_link.h"
#include "framework/ui/frames/wnd.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"
#include "framework/base/standard_ids.h"

#include <filesystem>
#include <system_error>

namespace {

// A path as the shell hands it over: a leading double quote is skipped and
// the path ends before its last double quote.
CString StripQuotes(const char* pathName)
{
    std::string path(pathName);
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    if (const std::size_t quote = path.rfind('"'); quote != std::string::npos)
        path.erase(quote);
    return CString(path.c_str());
}

CString CurrentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? CString() : CString(folder.string().c_str());
}

}  // namespace

CDocument* CWinApp::OpenDocumentFile(const char* pathName)
{
    if (m_templates.empty() || !pathName)
        return nullptr;
    // A path that cannot be made absolute (too long) opens nothing, silently.
    CString path;
    try {
        path = MakeAbsolutePath(StripQuotes(pathName));
    } catch (const CFileException&) {
        return nullptr;
    }
    return m_templates.front()->OpenDocumentFile(ResolveShellLink(path).GetString());
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    if (CRecentFileList* list = GetRecentFileList())
        list->Add(path);
}

void CWinApp::OnFileOpen()
{
    if (m_templates.empty())
        return;
    const CDocTemplate& docTemplate = *m_templates.front();
    CString filterName;
    CString filterExt;
    docTemplate.GetDocString(filterName, CDocTemplate::filterName);
    docTemplate.GetDocString(filterExt, CDocTemplate::filterExt);
    CString fileName;
    if (!DoPromptFileName(fileName, MakeFileDialogRequest(true, filterName, filterExt),
                          m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr))
        return;
    OpenDocumentFile(fileName.GetString());
}

void CWinApp::OnOpenRecentFile(unsigned nID)
{
    CRecentFileList* list = GetRecentFileList();
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (!list || index < 0 || index >= list->GetSize() || (*list)[index].IsEmpty())
        return;
    // A failed open leaves the list as it was: the entry is still in place.
    const CString path = (*list)[index];
    if (!OpenDocumentFile(path.GetString()))
        list->Remove(index);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    UpdateRecentFileMenu(pCmdUI, GetRecentFileList(), CurrentFolder());
}
