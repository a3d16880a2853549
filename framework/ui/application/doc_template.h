#pragma once
// CDocTemplate: one document type. It makes documents, their windows and
// views from run-time classes, owns the open documents and is their host.
// It keeps each document with the windows that show it and makes every
// decision about them: closing one window or the whole document, the window
// numbers in the captions, which window is active after a close, a new
// window for a document. It carries the framework's own document commands
// (Close, Save, Save As) on the document's route.
//
// Ownership: the template owns its documents and deletes each one after its
// last window has gone (and all of them when it is destroyed). A window
// deletes itself when it is destroyed (CWnd::DestroyWindow); the template
// destroys the windows it records, and a window that asks to close goes
// through CloseFrame, never straight to its own DestroyWindow.
//
// Its resource string (fields separated by line feeds) names the type:
// window title, document name, name for New, filter name, filter extension,
// file-type id and file-type name.

#include "framework/base/cmdtarget.h"
#include "framework/base/document.h"

#include <memory>
#include <vector>

class CFrameWnd;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget, public spectrel::DocumentHost {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(unsigned nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    bool GetDocString(CString& text, DocStringIndex index) const;
    // The resource id of the type's menu, icon and template string.
    unsigned GetResourceId() const { return m_nIDResource; }

    // A path opens that file as a document; null makes a new document.
    virtual CDocument* OpenDocumentFile(const char* pathName, bool makeVisible = true) = 0;

    // The steps the open and new procedures are made of.
    CDocument* CreateNewDocument();
    // A hidden window, in the application's main window, with a new view of
    // `document` (which must be one of this template's), recorded with the
    // document; null when it cannot be made (the window has then deleted
    // itself, see CFrameWnd::LoadFrame). `viewClass` null: the type's view.
    CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other, const CRuntimeClass* viewClass = nullptr);
    // The views' initial update, then the window is shown and activated and
    // the document's windows are numbered.
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible = true);
    virtual void SetDefaultTitle(CDocument* document) = 0;
    // New Window: one more window of `frame`'s document, copying `frame`;
    // its view of `viewClass`, null for the type's view.
    void OpenNewWindow(CFrameWnd* frame, const CRuntimeClass* viewClass = nullptr);

    // The open documents, oldest first.
    std::vector<CDocument*> GetDocuments() const;
    // The windows of `document`, in the order they were made.
    std::vector<CFrameWnd*> GetFrames(const CDocument* document) const;

    // A close request of one of this template's windows (close box, system
    // menu, Ctrl+F4): the window alone while another shows its document,
    // else the whole document. `frame` is deleted before this returns.
    void CloseFrame(CFrameWnd* frame);
    // Destroys the document's windows, then deletes the document. A request
    // for a document that is already closing does nothing.
    void CloseDocument(CDocument* document);
    void CloseAllDocuments();

    // The framework's save procedures, on the route of the active document.
    virtual void OnFileSave(CDocument& document);
    virtual void OnFileSaveAs(CDocument& document);
    // Save As with `path` null (the dialog first), else a save to `path`;
    // on success the document takes the path. False when nothing was saved.
    bool DoSave(CDocument& document, const CString* path);
    // Save: to the document's own file, or Save As when it has none, it is
    // gone or it cannot be written.
    bool DoFileSave(CDocument& document);
    // The name Save As proposes: the path, else the title cut before its
    // first ':', '/' or '\', with the filter extension.
    CString ProposedSaveName(const CDocument& document) const;

    // CDocumentHost
    void AddToRecentFileList(const CString& path) override;
    void OnDocumentTitleChanged(CDocument& document) override;
    bool OnDocumentCmdMsg(CDocument& document, unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;

protected:
    // An open document and the windows that show it.
    struct DocumentWindows {
        std::unique_ptr<CDocument> document;
        std::vector<CFrameWnd*> frames;
        bool closing = false;
    };

    DocumentWindows* Find(const CDocument* document) const;
    // Deletes a document that has no window.
    void RemoveDocument(CDocument* document);
    // Destroys one window of `entry` and activates the window that was
    // active before it when it was the active one.
    void DestroyFrame(DocumentWindows& entry, CFrameWnd* frame);
    // Numbers the document's visible windows (":1", ":2", none when one is
    // left) and refreshes their captions.
    void UpdateFrameCounts(const DocumentWindows& entry);

    unsigned m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    std::vector<std::unique_ptr<DocumentWindows>> m_documents;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;

    CDocument* OpenDocumentFile(const char* pathName, bool makeVisible = true) override;
    // "Spectrel" and the counter of new documents plus 1.
    void SetDefaultTitle(CDocument* document) override;

protected:
    // Reads `path` into the new `document`; false when it could not be read.
    virtual bool OpenDocument(CDocument& document, const CString& path);

    unsigned m_nUntitledCount = 0;
};
