#pragma once
// CDocument: the base of every document. It keeps the title, the path, the
// modified flag and the list of views, and routes commands to its message
// map and then to the framework that hosts it.
//
// Tests and benchmarks use documents without any window: the host and the
// views are then simply absent.

#include "cmdtarget.h"
#include "cstring.h"
#include "framework/base/files/file_system.h"
#include "framework/base/lines/memory_budget.h"

#include <vector>

class CArchive;
class CDocument;

namespace spectrel {

// A document's view as the document sees it: something to tell to refresh.
// A view joins its document when it is made and leaves it when it is
// deleted; the document never deletes a view.
class DocumentObserver {
public:
    virtual void OnUpdate(DocumentObserver* sender, long hint, CObject* hintObject) = 0;

protected:
    ~DocumentObserver() = default;
};

// What a document asks of the windowed framework that holds it (its
// document template, which owns the document and deletes it when its last
// window closes). Must outlive every document it is given to.
class DocumentHost {
public:
    virtual void AddToRecentFileList(const CString& path) = 0;
    virtual void OnDocumentTitleChanged(CDocument& document) = 0;
    // The framework's own document commands (Close, Save, Save As).
    virtual bool OnDocumentCmdMsg(CDocument& document, unsigned nID, CmdCode code, CCmdUI* pCmdUI) = 0;

protected:
    ~DocumentHost() = default;
};

}  // namespace spectrel

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the full form of `path`, takes the title from its file name
    // and, when asked, puts it at the top of the host's recent-file list.
    virtual void SetPathName(const CString& path, bool addToMRU = true);
    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Empties the path, runs DeleteContents, clears the modified flag.
    virtual bool OnNewDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // Loads `path` through Serialize over a 4096-byte archive. The modified
    // flag is set while the file is read and cleared after it; a file
    // without any bytes is not read at all. Any readable file loads its
    // bytes: a FIFO (one without a writer reads as empty; one whose writer
    // sends nothing for 10 s fails), a /proc file, a device. Lines beyond
    // `memory`, and more bytes than its limit from a file without a known
    // end, fail with CMemoryException, so that an endless input such as
    // /dev/zero ends; the archive hands `memory` to Serialize. Failures are
    // thrown as the framework's exceptions for the caller to report. The
    // file is reached through `files`. In the program both are the
    // application's; both must outlive the call.
    virtual void OnOpenDocument(const CString& path, spectrel::FileSystem& files = spectrel::RealFileSystem(),
                                spectrel::MemoryBudget& memory = spectrel::MachineMemoryBudget());
    // Stores the document to `path` through Serialize so that the target is
    // never left half written (see SafeSaveFile); clears the modified flag
    // on success. Failures are thrown as OnOpenDocument's are.
    virtual void OnSaveDocument(const CString& path, spectrel::FileSystem& files = spectrel::RealFileSystem());

    // The list of views; the views themselves belong to their windows.
    void AddView(spectrel::DocumentObserver* view);
    void RemoveView(spectrel::DocumentObserver* view);
    const std::vector<spectrel::DocumentObserver*>& GetViews() const { return m_viewList; }
    // Tells every view but `sender` to refresh.
    void UpdateAllViews(spectrel::DocumentObserver* sender, long hint = 0, CObject* hintObject = nullptr);

    void SetHost(spectrel::DocumentHost* host) { m_pHost = host; }

    bool OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;

protected:
    CString m_strTitle;
    CString m_strPathName;
    bool m_bModified = false;
    std::vector<spectrel::DocumentObserver*> m_viewList;
    spectrel::DocumentHost* m_pHost = nullptr;
};
