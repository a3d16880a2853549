/*
 * Carries the state an update rule sets over to a QAction, or just collects it in a plain CCmdUI
 * when the question is whether a command may run.
 */
#include "cmd_ui.h"

#include "framework/ui/drawing/text_codec.h"

#include <QAction>

CActionCmdUI::CActionCmdUI(QAction* action, unsigned nID, QMenu* menu) : m_pAction(action), m_pMenu(menu)
{
    m_nID = nID;
}

void CActionCmdUI::Enable(bool on)
{
    CCmdUI::Enable(on);
    m_pAction->setEnabled(on);
}

void CActionCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    // QAction ignores setChecked while it is not checkable.
    m_pAction->setCheckable(true);
    m_pAction->setChecked(check != 0);
}

void CActionCmdUI::SetText(const char* text)
{
    m_pAction->setText(DecodeText(std::string_view(text ? text : "")));
}

bool AfxIsCommandEnabled(CCmdTarget* target, unsigned nID)
{
    CCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(target, true);
    return state.m_bEnabled;
}
