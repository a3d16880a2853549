#pragma once
// CSpectrelApp: the application object, theApp. InitInstance registers the
// document template (resource 129: CSpectrelDoc, CChildFrame, CSpectrelView),
// creates the main window from the resources 128 and shows it; no document
// is made at start-up.

#include "framework/ui/win_app.h"

class CSpectrelApp : public CWinApp {
public:
    CSpectrelApp();

    bool InitInstance() override;

    // Help > About Spectrel and the About button.
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CSpectrelApp theApp;
