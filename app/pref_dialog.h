#pragma once
// PrefDialog: the Preferences dialog (template 130), which asks for a
// document's keep-every interval. It always opens showing "16"; every change
// of the text recomputes m_nKeepEvery, which is what OK hands over.
//
// A text that converts to less than 1 must never become an interval: OK is
// disabled while the text stands for such a number (Enter then does
// nothing), and enabled again as soon as it stands for 1 or more.

#include "framework/ui/dialogs/dialog.h"

class PrefDialog : public CDialog {
    DECLARE_DYNAMIC(PrefDialog)
public:
    explicit PrefDialog(CWnd* parent = nullptr);

    int m_nKeepEvery = 16;
    CString m_strKeepEvery = "16";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeKeepEvery();

    DECLARE_MESSAGE_MAP()
};
