/*
 * Records calls to the UI hooks in the order they come and answers message boxes and file prompts
 * itself; none of the three overrides passes its call on to the hooks below.
 */
#include "ui_recorders.h"

#include "framework/base/dialog_result.h"

#include <QApplication>

namespace spectrel {

int MessageBoxRecorder::ShowMessage(const CString& caption, const CString& text)
{
    m_messages.push_back({caption, text, QApplication::overrideCursor() != nullptr});
    return IDOK;
}

bool FileDialogAnswerer::PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget*)
{
    m_requests.push_back(request);
    // The request is already recorded, so an unplanned prompt still shows in Requests().
    if (m_answers.empty())
        return false;
    std::optional<CString> answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (!answer)
        return false;
    fileName = *answer;
    return true;
}

void CommandRecorder::CommandDelivered(unsigned nID, bool ran)
{
    m_commands.push_back({nID, ran});
}

}  // namespace spectrel
