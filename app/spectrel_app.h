#pragma once
// CSpectrelApp: the application object, theApp. InitInstance reads the
// profile, registers the document template (resource 129: CSpectrelDoc,
// CChildFrame, CSpectrelView), creates the main window from the resources
// 128, connects it to the shell, carries out the request of a command line
// that names a file and shows the main window; no document is made at
// start-up. A file that cannot be opened, and every print, register and
// unregister request, end the run before the main window is ever shown.
// The base writes the profile at exit.

#include "framework/ui/application/win_app.h"

class CSpectrelApp : public CWinApp {
public:
    CSpectrelApp();

    bool InitInstance() override;

    // Help > About Spectrel and the About button.
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()

private:
    // The profile: the recent-file list (8 entries) and the preview pages.
    void SetUpProfile();
    // The one document type, resource 129.
    void RegisterDocumentTemplates();
    // The main window from resources 128, still hidden; false when it cannot
    // be made (it has then deleted itself).
    bool CreateMainFrame();
    // The main window takes dropped files and serves the shell's open and
    // print conversation; the document type is registered with the desktop
    // (at every start, before the command line is looked at).
    void ConnectToShell();
    // The command line's request, only when it names a file; false when the
    // run ends here (a failed open, a print, register or unregister request).
    bool CarryOutCommandLine();
};

extern CSpectrelApp theApp;
