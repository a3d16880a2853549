#pragma once
// UiHooks: the points where the framework meets the user outside its own
// windows -- a message box, a file dialog -- and where a frame takes in a
// command. The base class shows the real dialogs and notes nothing; tests
// derive from it to record boxes, answer dialogs and note commands, and
// install their hooks on the application for a scope.
//
// Who owns them: the application (CWinApp) holds its default hooks and
// points at the installed ones, which must outlive their installation.
// Without an application (CurrentUiHooks) the default hooks answer.

#include "framework/base/cstring.h"

class QWidget;
struct CFileDialogRequest;

namespace spectrel {

class UiHooks {
public:
    UiHooks() = default;
    UiHooks(const UiHooks&) = delete;
    UiHooks& operator=(const UiHooks&) = delete;
    virtual ~UiHooks() = default;

    // Shows the warning box `text` under `caption`; answers IDOK when it is
    // closed.
    virtual int ShowMessage(const CString& caption, const CString& text);
    // Runs the file dialog for `request` over `parent`. On OK answers true
    // with the chosen full path in `fileName`; on Cancel answers false and
    // leaves `fileName` alone.
    virtual bool PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent);
    // A frame took in command `nID` from a menu item or accelerator; `ran`:
    // it was enabled and handled (else dropped).
    virtual void CommandDelivered(unsigned nID, bool ran);
};

// The application's hooks, or the default ones when there is no
// application.
UiHooks& CurrentUiHooks();

}  // namespace spectrel
