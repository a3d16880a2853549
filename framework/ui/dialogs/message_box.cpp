#include "message_box.h"

#include "framework/ui/application/ui_hooks.h"
#include "framework/ui/application/win_app.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/dialog_result.h"

#include <QApplication>
#include <QMessageBox>

namespace {

CString g_strCaption;
bool g_bCaptionSet = false;

}  // namespace

void AfxSetMessageBoxCaption(const CString& caption)
{
    g_strCaption = caption;
    g_bCaptionSet = true;
}

CString AfxGetMessageBoxCaption()
{
    if (g_bCaptionSet)
        return g_strCaption;
    return CString(QCoreApplication::applicationName().toStdString());
}

int AfxMessageBox(const CString& text)
{
    // The bars show the states of this moment, not of the last idle time:
    // the box may come up in the middle of a command.
    if (CWinApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CFrameWnd*>(app->GetMainWnd()))
            frame->OnIdleUpdateCmdUI();
    return spectrel::CurrentUiHooks().ShowMessage(AfxGetMessageBoxCaption(), text);
}

int spectrel::ShowMessageBox(const CString& caption, const CString& text)
{
    QMessageBox box(QMessageBox::Warning, DecodeText(caption), DecodeText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    return IDOK;
}
