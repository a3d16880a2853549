#pragma once
// AfxMessageBox: the one way the framework tells the user of a failure, a
// modal warning box with a single OK button, captioned with the
// application's title.
// The box goes through the application's UiHooks, so that tests can
// record it instead.

#include "framework/base/cstring.h"

// The caption of every message box. Set once by the application from its
// title; until then the Qt application name is used.
void AfxSetMessageBoxCaption(const CString& caption);
CString AfxGetMessageBoxCaption();

// Shows `text` and answers IDOK when the box is closed.
int AfxMessageBox(const CString& text);

namespace spectrel {
// The real box, as the default hooks show it.
int ShowMessageBox(const CString& caption, const CString& text);
}  // namespace spectrel
