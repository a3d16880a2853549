#include "doc_template.h"

#include "framework/ui/frames/create_context.h"
#include "framework/ui/dialogs/failure_report.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/frames/view.h"
#include "framework/ui/frames/wait_cursor.h"
#include "win_app.h"

#include "framework/base/exceptions.h"
#include "framework/base/path_utils.h"
#include "framework/base/standard_ids.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// The framework's document commands, offered after the document's own
// message map: Close, Save and Save As of the active document.
class CDocumentCommands : public CCmdTarget {
public:
    CDocumentCommands(CDocTemplate& docTemplate, CDocument& document) : m_template(docTemplate), m_document(document) {}

    void OnFileClose() { m_template.CloseDocument(&m_document); }
    void OnFileSave() { m_template.OnFileSave(m_document); }
    void OnFileSaveAs() { m_template.OnFileSaveAs(m_document); }

private:
    CDocTemplate& m_template;
    CDocument& m_document;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDocumentCommands, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

// A minimised window comes back in the state it had before.
void Restore(QWidget* window)
{
    if (window && window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// The first window of an open document to the front, and the main window
// with it; each is restored first when it is minimised.
void BringToFront(CFrameWnd* frame)
{
    CWinApp* app = AfxGetApp();
    QWidget* main = app && app->m_pMainWnd ? app->m_pMainWnd->GetWidget() : nullptr;
    Restore(main);
    if (frame) {
        Restore(frame->GetWidget());
        frame->ActivateFrame();
    }
    if (main) {
        main->raise();
        main->activateWindow();
    }
}

}  // namespace

CDocTemplate::CDocTemplate(unsigned nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(nIDResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    AfxLoadString(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments();
}

bool CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text = AfxExtractSubString(m_strDocStrings, static_cast<int>(index));
    return !text.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* document = m_pDocClass ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
    if (!document)
        return nullptr;
    document->SetHost(this);
    m_docList.emplace_back(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    auto* frame = m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (!frame)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = other;
    CWinApp* app = AfxGetApp();
    // A frame that fails destroys itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, app ? app->m_pMainWnd : nullptr,
                          &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
    UpdateFrameCounts(document);
}

std::vector<CFrameWnd*> CDocTemplate::GetFrames(const CDocument* document) const
{
    std::vector<CFrameWnd*> frames;
    for (CDocumentObserver* observer : document->GetViews()) {
        auto* view = dynamic_cast<CView*>(observer);
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}

void CDocTemplate::UpdateFrameCounts(CDocument* document)
{
    std::vector<CMDIChildWnd*> visible;
    for (CFrameWnd* frame : GetFrames(document))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame); child && child->IsWindowVisible())
            visible.push_back(child);
    int number = visible.size() == 1 ? 0 : 1;
    for (CMDIChildWnd* child : visible) {
        child->SetWindowNumber(number);
        if (number > 0)
            ++number;
    }
    for (CFrameWnd* frame : GetFrames(document))
        frame->OnUpdateFrameTitle(true);
}

void CDocTemplate::CloseDocument(CDocument* document)
{
    if (!document || m_closing.count(document))
        return;
    m_closing.insert(document);
    for (CFrameWnd* frame : GetFrames(document))
        frame->DestroyWindow();
    m_closing.erase(document);
    RemoveDocument(document);
}

void CDocTemplate::CloseAllDocuments()
{
    while (!m_docList.empty())
        CloseDocument(m_docList.back().get());
}

void CDocTemplate::OnDocumentWithoutViews(CDocument* document)
{
    if (!m_closing.count(document))
        CloseDocument(document);
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    std::erase_if(m_docList, [document](const std::unique_ptr<CDocument>& owned) { return owned.get() == document; });
}

// OnFileSave and OnFileSaveAs are in doc_save.cpp.

void CDocTemplate::AddToRecentFileList(const CString& path)
{
    // A path the list refuses leaves the list as it was; the document
    // keeps its path.
    if (CWinApp* app = AfxGetApp()) {
        try {
            app->AddToRecentFileList(path);
        } catch (const CFileException&) {
        }
    }
}

void CDocTemplate::OnDocumentTitleChanged(CDocument& document)
{
    for (CFrameWnd* frame : GetFrames(&document))
        frame->OnUpdateFrameTitle(true);
}

void CDocTemplate::OnDocumentViewsChanged(CDocument& document)
{
    if (!m_closing.count(&document))
        UpdateFrameCounts(&document);
}

bool CDocTemplate::OnDocumentCmdMsg(CDocument& document, unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    CDocumentCommands commands(*this, document);
    if (commands.OnCmdMsg(nID, code, pCmdUI))
        return true;
    return OnCmdMsg(nID, code, pCmdUI);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* pathName, bool makeVisible)
{
    CString path;
    if (pathName) {
        try {
            path = MakeAbsolutePath(pathName);
        } catch (const CFileException&) {
            return nullptr;
        }
        for (const auto& open : m_docList)
            if (IsSameFile(open->GetPathName(), path)) {
                const std::vector<CFrameWnd*> frames = GetFrames(open.get());
                BringToFront(frames.empty() ? nullptr : frames.front());
                return open.get();
            }
    }
    CDocument* document = CreateNewDocument();
    CFrameWnd* frame = document ? CreateNewFrame(document, nullptr) : nullptr;
    if (!frame) {
        if (document)
            RemoveDocument(document);
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    if (!pathName) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        if (!OpenDocument(*document, path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        document->SetPathName(path, true);
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

bool CMultiDocTemplate::OpenDocument(CDocument& document, const CString& path)
{
    try {
        // Ends before the failure message appears: the handler runs after
        // the try block's objects are gone.
        const CWaitCursor wait;
        document.OnOpenDocument(path, spectrel::CurrentFileSystem(), spectrel::CurrentMemoryBudget());
        return true;
    } catch (const std::exception& failure) {
        document.SetModifiedFlag(false);
        ReportSaveLoadException(path, failure, false);
        return false;
    }
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString name;
    if (!GetDocString(name, fileNewName))
        name = "Untitled";
    CString title;
    title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
    document->SetTitle(title);
}
