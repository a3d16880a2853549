/*
 * Fills an opening menu with one item per recent file. The update rule is called item by item, but
 * the rebuild happens only when it reaches the placeholder: the marked items of the last opening
 * go, new ones are inserted before the placeholder, and the placeholder shows only when there is
 * nothing to list. When there is no menu, the rule just enables or disables the command it was
 * asked about.
 */
#include "recent_file_menu.h"

#include "cmd_ui.h"
#include "framework/ui/frames/frame_wnd.h"
#include "menu.h"
#include "framework/ui/models/recent_file_list.h"
#include "framework/ui/drawing/text_codec.h"
#include "framework/ui/application/win_app.h"

#include "framework/base/standard_ids.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

// Marks the items made from the list (the placeholder has no mark).
constexpr const char* kRecentEntryProperty = "spectrelRecentEntry";

bool IsRecentCommand(unsigned nID)
{
    return nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16;
}

bool HasPath(const CRecentFileList* list, unsigned nID)
{
    // The command's distance from the first id is the place in the list: ID_FILE_MRU_FILE1 + 2
    // asks for index 2, so the list needs at least three entries and that one must not be blank.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    return list && index < list->GetSize() && !(*list)[index].IsEmpty();
}

QAction* FindPlaceholder(const QMenu& popup)
{
    // The item of the first entry carries the same command as the placeholder, so the mark is what
    // tells them apart.
    for (QAction* action : popup.actions())
        if (CMenu::CommandOf(action) == ID_FILE_MRU_FILE1 && !action->property(kRecentEntryProperty).toBool())
            return action;
    return nullptr;
}

void RemoveEntries(QMenu& popup)
{
    for (QAction* action : popup.actions())
        if (action->property(kRecentEntryProperty).toBool()) {
            // actions() returns a list of its own, so removing here does not disturb the loop.
            // removeAction only detaches the item, which the popup still owns, hence the separate
            // delete.
            popup.removeAction(action);
            action->deleteLater();
        }
}

// The menu items send their commands through the main window.
void SendToMainFrame(unsigned nID)
{
    CWinApp* app = AfxGetApp();
    if (auto* frame = app ? dynamic_cast<CFrameWnd*>(app->GetMainWnd()) : nullptr)
        frame->OnMenuCommand(nID);
}

void InsertEntries(QMenu& popup, QAction* placeholder, const CRecentFileList& list, const CString& currentDir)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        if (list[index].IsEmpty())
            continue;
        // Numbered by place and not by items shown: with index 1 blank, the entries at 0 and 2
        // keep offsets 0 and 2, which is what HasPath expects.
        const unsigned nID = ID_FILE_MRU_FILE1 + static_cast<unsigned>(index);
        auto* action = new QAction(DecodeText(list.GetMenuItemText(index, currentDir)), &popup);
        action->setData(nID);
        action->setProperty(kRecentEntryProperty, true);
        // Only the id is captured; the main window is looked up when the item is chosen.
        QObject::connect(action, &QAction::triggered, &popup, [nID] { SendToMainFrame(nID); });
        popup.insertAction(placeholder, action);
    }
}

}  // namespace

void UpdateRecentFileMenu(CCmdUI* pCmdUI, const CRecentFileList* list, const CString& currentDir)
{
    auto* item = dynamic_cast<CActionCmdUI*>(pCmdUI);
    if (!item || !item->m_pMenu) {
        pCmdUI->Enable(HasPath(list, pCmdUI->m_nID));
        return;
    }
    QMenu& popup = *item->m_pMenu;
    QAction* placeholder = FindPlaceholder(popup);
    // The whole placeholder is rebuilt once, when the rule reaches the
    // placeholder itself; the items made from the list are left as built.
    if (item->m_pAction != placeholder || !IsRecentCommand(pCmdUI->m_nID))
        return;
    RemoveEntries(popup);
    if (!list || list->IsEmpty()) {
        placeholder->setVisible(true);
        pCmdUI->Enable(false);
        return;
    }
    InsertEntries(popup, placeholder, *list, currentDir);
    placeholder->setVisible(false);
}
