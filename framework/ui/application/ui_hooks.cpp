/*
 * Supplies the default hooks, which pass on to the real dialogs, and finds the hooks in force at
 * the time of the call.
 */
#include "ui_hooks.h"

#include "framework/ui/application/win_app.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/dialogs/message_box.h"

namespace spectrel {

int UiHooks::ShowMessage(const CString& caption, const CString& text)
{
    return ShowMessageBox(caption, text);
}

bool UiHooks::PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent)
{
    return RunFileDialog(fileName, request, parent);
}

void UiHooks::CommandDelivered(unsigned, bool) {}

UiHooks& CurrentUiHooks()
{
    // Made on the first call and shared by later calls without an application.
    static UiHooks defaults;
    CWinApp* app = AfxGetApp();
    return app ? app->GetUiHooks() : defaults;
}

}  // namespace spectrel
