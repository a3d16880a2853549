#pragma once
// The File menu's "Recent File" placeholder, rebuilt each time the menu
// opens: grayed "Recent File" while there is no list or it is empty, else
// one item per entry (commands ID_FILE_MRU_FILE1 + place) in list order.
// The placeholder item itself stays in the menu, hidden while entries are
// shown, so that it can come back with its resource text.
//
// Asked for a command outside a menu (before a chosen entry runs), the rule
// enables exactly the commands whose place holds a path.

#include "framework/base/cstring.h"

class CCmdUI;
class CRecentFileList;

void UpdateRecentFileMenu(CCmdUI* pCmdUI, const CRecentFileList* list, const CString& currentDir);
