/*
 * Builds the dialog from its template; the base class runs it.
 */
#include "about_dlg.h"

#include "res/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
