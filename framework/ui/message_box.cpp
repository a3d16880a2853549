/*
 * Shows a warning box, or hands its caption and text to the innermost recorder when one exists.
 * Recorders form a stack through their saved predecessors, and the caption falls back to the
 * application's name until one is set.
 */
#include "message_box.h"

#include "framework/base/dialog_result.h"

#include <QApplication>
#include <QByteArrayView>
#include <QMessageBox>

namespace {

CMessageBoxRecorder* g_pRecorder = nullptr;
CString g_strCaption;
// A separate flag, so that an empty caption can be set on purpose.
bool g_bCaptionSet = false;

// A path in the text may be in any 8-bit encoding: UTF-8 when it is valid
// UTF-8, else Latin-1, so that every byte shows.
QString ToQString(const CString& text)
{
    const QByteArrayView bytes(text.Str().data(), static_cast<qsizetype>(text.Size()));
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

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
    // Restores the predecessor, which is right only when recorders end in the reverse order of
    // their creation.
    g_pRecorder = m_pPrevious;
}

int AfxMessageBox(const CString& text)
{
    const CString caption = AfxGetMessageBoxCaption();
    if (g_pRecorder) {
        // No box opens and the caller gets the same answer as from the real one.
        g_pRecorder->m_messages.push_back({caption, text});
        return IDOK;
    }
    QMessageBox box(QMessageBox::Warning, ToQString(caption), ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    return IDOK;
}
