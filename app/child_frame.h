#pragma once
// CChildFrame: the document window. All its behaviour is the framework's
// MDI child window; the document template creates it by class name.

#include "framework/ui/frames/mdi_child_wnd.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    // The creation hook where a document window's style is chosen: the
    // base's, parameters unchanged.
    bool PreCreateWindow(CREATESTRUCT& cs) override;
};
