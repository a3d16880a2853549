#pragma once
// CAboutDlg: the About box, dialog template 100. OK, Enter, Esc and the
// close box end it; nothing else happens.

#include "framework/ui/dialogs/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
