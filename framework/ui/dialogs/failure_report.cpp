#include "failure_report.h"

#include "framework/ui/models/failure_text.h"
#include "message_box.h"

void ReportSaveLoadException(const CString& path, const std::exception& failure, bool saving,
                             const CString& defaultText)
{
    const std::optional<CString> text =
        SelectFailureText(failure, path, defaultText.IsEmpty() ? DefaultFailureText(saving) : defaultText);
    if (text)
        AfxMessageBox(*text);
}
