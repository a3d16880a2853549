#pragma once
// Which message a failed open or save shows: a file failure its cause's text
// with the full path, an already reported failure (CUserException) none,
// anything else the operation's general text. A command that fails outside
// an open or save is told the same way, with the command's general text.

#include "framework/base/cstring.h"

#include <exception>
#include <optional>

inline constexpr const char* kFailedToOpenDocument = "Failed to open document.";
inline constexpr const char* kFailedToSaveDocument = "Failed to save document.";

// The general text for a failure while opening or while saving.
CString DefaultFailureText(bool saving);

// The message for `failure`, or none. `path` stands in for a file failure
// that names no file; `defaultText` is the text when no better one applies.
std::optional<CString> SelectFailureText(const std::exception& failure, const CString& path,
                                         const CString& defaultText);

// The message for `failure` thrown out of a command handler, or none: a file
// failure that names its file gives its cause's text, anything else
// `defaultText` (the framework's "Command failed.").
std::optional<CString> SelectCommandFailureText(const std::exception& failure, const CString& defaultText);
