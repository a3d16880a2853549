/*
 * Looks up a command number in a chain of static message maps, from the object's own class down to
 * the root, and runs, probes or updates through the entry found. DoUpdate drives the same search
 * for a CCmdUI item, and the rule it reaches answers through the item's flags.
 */
#include "cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const CMessageMapEntry kNoEntries[] = {{0, 0, nullptr, nullptr, nullptr}};
const CMessageMap kRootMap = {nullptr, kNoEntries};
}  // namespace

const CMessageMap* CCmdTarget::GetThisMessageMap()
{
    return &kRootMap;
}

const CMessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

bool CCmdTarget::OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI)
{
    for (const CMessageMap* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const CMessageMapEntry* entry = map->entries; entry->nID || entry->nLastID; ++entry) {
            if (nID < entry->nID || nID > entry->nLastID)
                continue;
            switch (code) {
            case CmdCode::command:
                if (entry->command) {
                    (this->*entry->command)();
                    return true;
                }
                // An entry with only an update rule handles nothing here, so the search goes on to
                // later entries and base maps.
                if (entry->commandRange) {
                    (this->*entry->commandRange)(nID);
                    return true;
                }
                break;
            case CmdCode::probe:
                if (entry->command || entry->commandRange)
                    return true;
                break;
            case CmdCode::updateUI:
                if (entry->update && pCmdUI) {
                    // Reset before the rule runs; if the rule calls ContinueRouting, the answer is
                    // false at once, without trying base maps.
                    pCmdUI->m_bContinueRouting = false;
                    (this->*entry->update)(pCmdUI);
                    return !pCmdUI->m_bContinueRouting;
                }
                break;
            }
        }
    }
    return false;
}

void CCmdUI::Enable(bool on)
{
    m_bEnabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
}

void CCmdUI::SetText(const char*) {}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    m_bEnableChanged = false;
    const bool ruled = target->OnCmdMsg(m_nID, CmdCode::updateUI, this);
    // A rule that called Enable and then ContinueRouting keeps its choice, since m_bEnableChanged
    // stops the probe from overriding it.
    if (!ruled && disableIfNoHandler && !m_bEnableChanged)
        Enable(target->OnCmdMsg(m_nID, CmdCode::probe, nullptr));
    return ruled;
}
