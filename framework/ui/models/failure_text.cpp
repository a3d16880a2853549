/*
 * Both selectors test the dynamic type of the exception in the same order: a user exception yields
 * no text, a file failure that carries a file name yields its own message, and the rest gets the
 * caller's default. They differ only for a file failure without a name.
 */
#include "failure_text.h"

#include "framework/base/exceptions.h"

CString DefaultFailureText(bool saving)
{
    return saving ? kFailedToSaveDocument : kFailedToOpenDocument;
}

std::optional<CString> SelectFailureText(const std::exception& failure, const CString& path, const CString& defaultText)
{
    if (dynamic_cast<const CUserException*>(&failure))
        return std::nullopt;
    if (const auto* fileFailure = dynamic_cast<const CFileException*>(&failure)) {
        if (!fileFailure->m_strFileName.IsEmpty())
            return fileFailure->GetErrorMessage();
        // This second exception is never thrown; it carries the same cause and system error so
        // that the message can use the caller's path.
        CFileException named(fileFailure->m_cause, fileFailure->m_lOsError, path);
        return named.GetErrorMessage();
    }
    return defaultText;
}

std::optional<CString> SelectCommandFailureText(const std::exception& failure, const CString& defaultText)
{
    if (dynamic_cast<const CUserException*>(&failure))
        return std::nullopt;
    if (const auto* fileFailure = dynamic_cast<const CFileException*>(&failure))
        if (!fileFailure->m_strFileName.IsEmpty())
            return fileFailure->GetErrorMessage();
    return defaultText;
}
