/*
 * Keeps each open document together with the windows that show it, and opens, numbers and closes
 * them as a unit. Opening goes from a new document to a hidden window, then fills the document,
 * and only then updates and shows the window. Closing runs the other way: windows are destroyed
 * first and the document is deleted last. The shared state is the list m_documents, searched by
 * document address; a document that is not in it gets no windows from here.
 */
#include "doc_template.h"

#include "framework/ui/frames/create_context.h"
#include "framework/ui/dialogs/failure_report.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/frames/mdi_frame_wnd.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/frames/wait_cursor.h"
#include "win_app.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"
#include "framework/base/standard_ids.h"

#include <QApplication>
#include <QCursor>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// The framework's document commands, offered after the document's own
// message map: Close, Save and Save As of the active document.
class CDocumentCommands : public CCmdTarget {
public:
    CDocumentCommands(CDocTemplate& docTemplate, CDocument& document) : m_template(docTemplate), m_document(document) {}

    // The close deletes the document that m_document refers to, so nothing may use it after this
    // call.
    void OnFileClose() { m_template.CloseDocument(&m_document); }
    void OnFileSave() { m_template.OnFileSave(m_document); }
    void OnFileSaveAs() { m_template.OnFileSaveAs(m_document); }

private:
    // Both references need to last only for one command: OnDocumentCmdMsg makes this object on the
    // stack and drops it on return.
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
    // Only the minimised bit is cleared, so a window that is both minimised and maximised comes
    // back maximised.
    if (window && window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// The first window of an open document to the front, and the main window
// with it; each is restored first when it is minimised.
void BringToFront(CFrameWnd* frame)
{
    // A null frame, or one that is not an MDI child, leaves `main` null, and the steps for the
    // main window are then skipped.
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    CMDIFrameWnd* mainFrame = child ? child->GetMDIFrame() : nullptr;
    QWidget* main = mainFrame ? mainFrame->GetWidget() : nullptr;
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
    // The entries own their documents but hold plain pointers to the windows, so destroying
    // m_documents alone would delete the documents and leave their windows behind.
    CloseAllDocuments();
}

bool CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    // The enumerators count the fields from 0, so filterExt asks for field 4, the fifth. `text` is
    // overwritten even when the answer is false for an empty field.
    text = AfxExtractSubString(m_strDocStrings, static_cast<int>(index));
    return !text.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* document = m_pDocClass ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
    if (!document)
        return nullptr;
    document->SetHost(this);
    auto entry = std::make_unique<DocumentWindows>();
    entry->document.reset(document);
    // The list holds pointers to entries, so an entry keeps its address when the list grows, and a
    // pointer from Find stays good until that entry is removed. The caller gets a plain pointer;
    // the entry owns the document.
    m_documents.push_back(std::move(entry));
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other, const CRuntimeClass* viewClass)
{
    DocumentWindows* entry = Find(document);
    auto* frame = entry && m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (!frame)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = viewClass ? viewClass : m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = other;
    CWinApp* app = AfxGetApp();
    // After a failure the frame has already deleted itself, so it must not be touched or deleted
    // here. It is recorded only after success, which keeps dead pointers out of the entry.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, app ? app->GetMainWnd() : nullptr,
                          &context))
        return nullptr;
    entry->frames.push_back(frame);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible)
{
    // This must come before the numbering, because UpdateFrameCounts counts only windows that are
    // already visible.
    frame->InitialUpdateFrame(document, makeVisible);
    if (const DocumentWindows* entry = Find(document))
        UpdateFrameCounts(*entry);
}

void CDocTemplate::OpenNewWindow(CFrameWnd* frame, const CRuntimeClass* viewClass)
{
    CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    if (!Find(document))
        return;
    if (CFrameWnd* added = CreateNewFrame(document, frame, viewClass))
        InitialUpdateFrame(added, document);
}

std::vector<CDocument*> CDocTemplate::GetDocuments() const
{
    std::vector<CDocument*> documents;
    for (const auto& entry : m_documents)
        documents.push_back(entry->document.get());
    return documents;
}

std::vector<CFrameWnd*> CDocTemplate::GetFrames(const CDocument* document) const
{
    const DocumentWindows* entry = Find(document);
    return entry ? entry->frames : std::vector<CFrameWnd*>();
}

CDocTemplate::DocumentWindows* CDocTemplate::Find(const CDocument* document) const
{
    // A null document matches no entry, since CreateNewDocument records only documents it could
    // make. Callers can therefore pass on a null result unchecked.
    for (const auto& entry : m_documents)
        if (entry->document.get() == document)
            return entry.get();
    return nullptr;
}

void CDocTemplate::UpdateFrameCounts(const DocumentWindows& entry)
{
    std::vector<CMDIChildWnd*> visible;
    for (CFrameWnd* frame : entry.frames)
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame); child && child->IsWindowVisible())
            visible.push_back(child);
    // Number 0 stands for no number. One visible window gets 0 and the counter stays there; three
    // visible windows get 1, 2 and 3 in the order they were made.
    int number = visible.size() == 1 ? 0 : 1;
    for (CMDIChildWnd* child : visible) {
        child->SetWindowNumber(number);
        if (number > 0)
            ++number;
    }
    for (CFrameWnd* frame : entry.frames)
        frame->OnUpdateFrameTitle(true);
}

void CDocTemplate::CloseFrame(CFrameWnd* frame)
{
    CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    DocumentWindows* entry = Find(document);
    // A window whose document is not recorded here has no entry to update, so it is simply
    // destroyed.
    if (!entry) {
        if (frame)
            frame->DestroyWindow();
        return;
    }
    // With two windows, closing one leaves the other, which then loses its number. If the document
    // is already closing, CloseDocument returns at once and the loop running there takes the
    // window down.
    if (entry->frames.size() > 1 && !entry->closing) {
        DestroyFrame(*entry, frame);
        UpdateFrameCounts(*entry);
    } else {
        CloseDocument(document);
    }
}

void CDocTemplate::CloseDocument(CDocument* document)
{
    DocumentWindows* entry = Find(document);
    if (!entry || entry->closing)
        return;
    // Set before any window goes, so that a close request arriving during the destruction returns
    // early and cannot remove the entry while the loop below still uses it.
    entry->closing = true;
    // DestroyFrame takes the window off this list, so the front is a different window on each turn
    // and the loop ends.
    while (!entry->frames.empty())
        DestroyFrame(*entry, entry->frames.front());
    RemoveDocument(document);
}

void CDocTemplate::CloseAllDocuments()
{
    while (!m_documents.empty())
        CloseDocument(m_documents.back()->document.get());
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    std::erase_if(m_documents, [document](const auto& entry) { return entry->document.get() == document; });
}

void CDocTemplate::DestroyFrame(DocumentWindows& entry, CFrameWnd* frame)
{
    std::erase(entry.frames, frame);
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    CMDIFrameWnd* mainFrame = child ? child->GetMDIFrame() : nullptr;
    // The active and zoomed states and the next window are all read now, because `child` and
    // `frame` dangle once DestroyWindow has run.
    const bool wasActive = mainFrame && mainFrame->MDIGetActive() == child;
    const bool wasZoomed = wasActive && child->IsZoomed();
    CMDIChildWnd* next = wasActive ? mainFrame->MDIGetRecent(child) : nullptr;
    frame->DestroyWindow();  // deletes the frame
    if (mainFrame) {
        if (wasActive)
            mainFrame->MDIActivateRecent(next, wasZoomed);
        mainFrame->OnMDIActivate();
    }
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
    // GetFrames returns a copy, so the loop is not disturbed if the document's window list changes
    // during a refresh.
    for (CFrameWnd* frame : GetFrames(&document))
        frame->OnUpdateFrameTitle(true);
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
        for (const auto& open : m_documents)
            if (IsSameFile(open->document->GetPathName(), path)) {
                // An open document is not read again; its existing window comes forward. Without a
                // window, BringToFront gets null and does nothing.
                BringToFront(open->frames.empty() ? nullptr : open->frames.front());
                return open->document.get();
            }
    }
    CDocument* document = CreateNewDocument();
    CFrameWnd* frame = document ? CreateNewFrame(document, nullptr) : nullptr;
    // No window exists at this point, so RemoveDocument is enough. The later failures use
    // CloseDocument, which also destroys the hidden window.
    if (!frame) {
        if (document)
            RemoveDocument(document);
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    if (!pathName) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            CloseDocument(document);
            return nullptr;
        }
        // Counted only after success, so a new document that fails does not use up a number.
        ++m_nUntitledCount;
    } else {
        if (!OpenDocument(*document, path)) {
            CloseDocument(document);
            return nullptr;
        }
        // The path is set only once the file has been read, and the views get their initial update
        // after that, when the content is in place.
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
        // The caller closes this document next, so whatever was partly read must not count as a
        // change.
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
    // With a counter of 0 and no name in the resource string, the title is "Untitled1"; after two
    // successful new documents it is "Untitled3".
    CString title;
    title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
    document->SetTitle(title);
}
