/*
 * Keeps a document's title, path and view list, and passes title changes, recent files and
 * unhandled commands to the host. Each use of the host is guarded, so a document works without
 * one.
 */
#include "document.h"

#include "exceptions.h"
#include "framework/base/files/path_utils.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

void CDocument::SetTitle(const CString& title)
{
    m_strTitle = title;
    if (m_pHost)
        m_pHost->OnDocumentTitleChanged(*this);
}

void CDocument::SetPathName(const CString& path, bool addToMRU)
{
    try {
        m_strPathName = MakeAbsolutePath(path);
    } catch (const CFileException&) {
        // A path that cannot be made absolute is kept as given, so the title is still set.
        m_strPathName = path;
    }
    SetTitle(FileNameOf(m_strPathName));
    if (addToMRU && m_pHost)
        m_pHost->AddToRecentFileList(m_strPathName);
}

bool CDocument::OnNewDocument()
{
    m_strPathName.Empty();
    DeleteContents();
    // Cleared last, since an override of DeleteContents may set the flag.
    SetModifiedFlag(false);
    return true;
}

void CDocument::Serialize(CArchive&) {}

void CDocument::AddView(spectrel::DocumentObserver* view)
{
    m_viewList.push_back(view);
}

void CDocument::RemoveView(spectrel::DocumentObserver* view)
{
    std::erase(m_viewList, view);
}

void CDocument::UpdateAllViews(spectrel::DocumentObserver* sender, long hint, CObject* hintObject)
{
    // A copy is walked because OnUpdate may add or remove views, which would invalidate the
    // iteration.
    const std::vector<spectrel::DocumentObserver*> views = m_viewList;
    for (spectrel::DocumentObserver* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

bool CDocument::OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (CCmdTarget::OnCmdMsg(nID, code, pCmdUI))
        return true;
    return m_pHost && m_pHost->OnDocumentCmdMsg(*this, nID, code, pCmdUI);
}
