#pragma once
// ReportSaveLoadException: shows the one message box for a failed open or
// save; ReportCommandException the one for a failure thrown out of a command
// handler (see failure_text.h for which text).

#include "framework/base/cstring.h"

#include <exception>

// `defaultText` empty: "Failed to open document." or "Failed to save
// document." as `saving` says.
void ReportSaveLoadException(const CString& path, const std::exception& failure, bool saving,
                             const CString& defaultText = CString());

// `failure` null: what was thrown is no std::exception.
void ReportCommandException(const std::exception* failure);
