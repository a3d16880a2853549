#include "message_box.h"

#include "framework/ui/application/win_app.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/text/text_codec.h"

#include "framework/base/dialog_result.h"

#include <QApplication>
#include <QMessageBox>

namespace {

CMessageBoxRecorder* g_pRecorder = nullptr;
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

CMessageBoxRecorder::CMessageBoxRecorder() : m_pPrevious(g_pRecorder)
{
    g_pRecorder = this;
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    g_pRecorder = m_pPrevious;
}

int AfxMessageBox(const CString& text)
{
    // The bars show the states of this moment, not of the last idle time:
    // the box may come up in the middle of a command.
    if (CWinApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CFrameWnd*>(app->GetMainWnd()))
            frame->OnIdleUpdateCmdUI();
    const CString caption = AfxGetMessageBoxCaption();
    if (g_pRecorder) {
        g_pRecorder->m_messages.push_back({caption, text, QApplication::overrideCursor() != nullptr});
        return IDOK;
    }
    QMessageBox box(QMessageBox::Warning, DecodeText(caption), DecodeText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    return IDOK;
}
