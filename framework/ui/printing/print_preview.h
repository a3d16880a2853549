#pragma once
// The print preview of a view, inside the view's document window.

class CView;

namespace spectrel {

// Opens the preview in place of `view`; "Command failed." when it cannot.
void OpenPrintPreview(CView& view);

}  // namespace spectrel
