#pragma once
// The Open and Save As file dialogs.
//
// Both list the document type's filter first (selected) and then
// "All Files (*.*)", add the default extension to a name typed without one
// and answer a full path. Open accepts only an existing file and starts with
// an empty name; Save As starts with the proposed name and asks before
// replacing an existing file, in Qt's own words. Save As refuses a name in
// a folder that does not exist: a warning box says so (MissingFolderText)
// and the dialog stays open.
//
// DoPromptFileName goes through the application's UiHooks, so that tests
// can answer instead of the user.

#include "framework/base/cstring.h"

#include <vector>

class QFileDialog;
class QString;
class QWidget;

struct CFileDialogRequest {
    bool open = true;
    CString title;                 // "Open" or "Save As"
    std::vector<CString> filters;  // shown in this order; the first is selected
    CString defaultExtension;      // without the dot: "asc"
    CString proposedName;          // Save As only; empty for Open
};

// The request for the document type whose filter reads `filterName`
// ("Spectrel Files (*.asc)") and whose extension is `filterExtension`
// (".asc").
CFileDialogRequest MakeFileDialogRequest(bool open, const CString& filterName, const CString& filterExtension,
                                         const CString& proposedName = CString());

// The text of the warning for a Save name in `folder`, which does not exist.
QString MissingFolderText(const QString& folder);

// Sets up `dialog` for `request` (used by the real dialog; tests inspect it).
void ConfigureFileDialog(QFileDialog& dialog, const CFileDialogRequest& request);

// Asks for a file name (UiHooks::PromptFileName). On OK answers true with
// the chosen full path in `fileName`; on Cancel answers false and leaves
// `fileName` alone.
bool DoPromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent = nullptr);

namespace spectrel {
// The real dialog, as the default hooks run it; answers as DoPromptFileName.
bool RunFileDialog(CString& fileName, const CFileDialogRequest& request, QWidget* parent);
}  // namespace spectrel
