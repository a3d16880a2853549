#pragma once
// CDocTemplate: one document type. It makes documents, their windows and
// views from run-time classes, owns the open documents and is their host:
// it keeps each document's window numbers and captions up to date, closes a
// document with all its windows, and carries the framework's own document
// commands (Close, Save, Save As) on the document's route.
//
// Its resource string (fields separated by line feeds) names the type:
// window title, document name, name for New, filter name, filter extension,
// file-type id and file-type name.

#include "framework/base/cmdtarget.h"
#include "framework/base/document.h"

#include <memory>
#include <set>
#include <vector>

class CFrameWnd;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget, public CDocumentHost {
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
    // A hidden window with a new view of `document`; null when it cannot be made.
    CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    // The views' initial update, then the window is shown and activated.
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible = true);
    virtual void SetDefaultTitle(CDocument* document) = 0;

    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_docList; }
    // Destroys the document's windows, then the document.
    void CloseDocument(CDocument* document);
    void CloseAllDocuments();
    // A document whose last view has gone is closed.
    void OnDocumentWithoutViews(CDocument* document);
    // The document windows of `document`, in the order its views were added.
    std::vector<CFrameWnd*> GetFrames(const CDocument* document) const;
    // Numbers the document's visible windows and refreshes their captions.
    void UpdateFrameCounts(CDocument* document);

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
    void OnDocumentViewsChanged(CDocument& document) override;
    bool OnDocumentCmdMsg(CDocument& document, unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;

protected:
    void RemoveDocument(CDocument* document);

    unsigned m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    std::vector<std::unique_ptr<CDocument>> m_docList;
    std::set<const CDocument*> m_closing;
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
