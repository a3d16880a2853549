/*
 * Reports a failure in at most one message box, with the text chosen by the selectors of
 * failure_text.h.
 */
#include "failure_report.h"

#include "framework/ui/models/failure_text.h"
#include "message_box.h"

#include "framework/base/standard_ids.h"
#include "framework/ui/resources/resource_loading.h"

void ReportSaveLoadException(const CString& path, const std::exception& failure, bool saving,
                             const CString& defaultText)
{
    const std::optional<CString> text =
        SelectFailureText(failure, path, defaultText.IsEmpty() ? DefaultFailureText(saving) : defaultText);
    // No value means that nothing is shown; an empty string would still bring up a box.
    if (text)
        AfxMessageBox(*text);
}

void ReportCommandException(const std::exception* failure)
{
    const CString general = AfxLoadString(AFX_IDP_COMMAND_FAILURE);
    // Without an exception object there is nothing to select by, so the general text is used.
    const std::optional<CString> text = failure ? SelectCommandFailureText(*failure, general) : general;
    if (text)
        AfxMessageBox(*text);
}
