#pragma once
// CDialogBar: a bar made from a child dialog template, keeping the
// template's size. It sends no commands.

#include "control_bar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    bool Create(CWnd* parent, unsigned nIDTemplate, unsigned style, unsigned nID);
    void OnUpdateCmdUI(CFrameWnd*, bool) override {}
};
