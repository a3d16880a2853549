#pragma once
// CSpectrelApp: the application object, theApp. InitInstance reads the
// profile, registers the document template (resource 129: CSpectrelDoc,
// CChildFrame, CSpectrelView), creates the main window from the resources
// 128, opens a file named on the command line and shows the main window; no
// document is made at start-up. A file that cannot be opened ends the run
// before the main window is ever shown. The base writes the profile at exit.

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
