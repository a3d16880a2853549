// CDocTemplate: the Save and Save As procedures of a document.

#include "doc_template.h"

#include "framework/ui/dialogs/failure_report.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/frames/wait_cursor.h"
#include "win_app.h"
#include "framework/ui/frames/wnd.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Save writes over the document's own file only when that file exists and
// may be written: it has a write permission bit and the process may write
// it. (Root passes access() for any file, so the bits are looked at too.)
bool IsWritableExistingFile(const CString& path)
{
    struct stat status {};
    if (path.IsEmpty() || ::stat(path.GetString(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.GetString(), W_OK) == 0;
}

// Writes `document` to `path`; reports a failure and answers false.
bool SaveDocument(CDocument& document, const CString& path)
{
    try {
        // Ends before the failure message appears: the handler runs after
        // the try block's objects are gone.
        const CWaitCursor wait;
        document.OnSaveDocument(path, spectrel::CurrentFileSystem());
        return true;
    } catch (const std::exception& failure) {
        ReportSaveLoadException(path, failure, true);
        return false;
    }
}

}  // namespace

CString CDocTemplate::ProposedSaveName(const CDocument& document) const
{
    if (!document.GetPathName().IsEmpty())
        return document.GetPathName();
    std::string name = document.GetTitle().Str();
    if (const std::size_t cut = name.find_first_of(":/\\"); cut != std::string::npos)
        name.erase(cut);
    CString extension;
    if (GetDocString(extension, filterExt))
        name += extension.Str();
    return CString(name.c_str());
}

bool CDocTemplate::DoSave(CDocument& document, const CString* path)
{
    CString newName;
    if (path) {
        newName = *path;
    } else {
        CString filter;
        CString extension;
        GetDocString(filter, filterName);
        GetDocString(extension, filterExt);
        newName = ProposedSaveName(document);
        if (!DoPromptFileName(newName, MakeFileDialogRequest(false, filter, extension, newName), AfxGetMainWidget()))
            return false;
    }
    if (!SaveDocument(document, newName))
        return false;
    document.SetPathName(newName, true);
    return true;
}

bool CDocTemplate::DoFileSave(CDocument& document)
{
    const CString path = document.GetPathName();
    return IsWritableExistingFile(path) ? DoSave(document, &path) : DoSave(document, nullptr);
}

void CDocTemplate::OnFileSave(CDocument& document)
{
    DoFileSave(document);
}

void CDocTemplate::OnFileSaveAs(CDocument& document)
{
    DoSave(document, nullptr);
}
