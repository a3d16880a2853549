#pragma once
// ReportSaveLoadException: shows the one message box for a failed open or
// save (see failure_text.h for which text).

#include "framework/base/cstring.h"

#include <exception>

// `defaultText` empty: "Failed to open document." or "Failed to save
// document." as `saving` says.
void ReportSaveLoadException(const CString& path, const std::exception& failure, bool saving,
                             const CString& defaultText = CString());
