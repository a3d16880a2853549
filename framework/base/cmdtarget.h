#pragma once
// Command targets and message maps.
//
// A command is a 16-bit number. Each class that handles commands has a
// message map: a static table of command id -> handler and id -> update
// rule, chained to its base class's table. Objects on a command's route are
// asked in turn; the first whose table has the command handles it.

#include "cobject.h"

class CCmdTarget;
class CCmdUI;

// What an object on the route is asked.
enum class CmdCode {
    command,   // run the handler
    updateUI,  // apply the update rule to the given CCmdUI
    probe,     // only tell whether a handler exists
};

using AFX_PMSG = void (CCmdTarget::*)();
using AFX_PMSG_RANGE = void (CCmdTarget::*)(unsigned nID);
using AFX_PMSG_UI = void (CCmdTarget::*)(CCmdUI* pCmdUI);

struct CMessageMapEntry {
    unsigned nID;
    unsigned nLastID;
    AFX_PMSG command;             // ON_COMMAND
    AFX_PMSG_RANGE commandRange;  // ON_COMMAND_RANGE: gets the command id
    AFX_PMSG_UI update;           // ON_UPDATE_COMMAND_UI(_RANGE)
};

struct CMessageMap {
    const CMessageMap* (*pfnGetBaseMap)();  // null for the root
    const CMessageMapEntry* entries;        // ends with an all-zero entry
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Offers command `nID` to this object alone. For updateUI, `pCmdUI` is
    // the item being updated; a rule that calls ContinueRouting() on it
    // counts as no rule. Answers true when this object took the command.
    virtual bool OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI);

protected:
    static const CMessageMap* GetThisMessageMap();
    virtual const CMessageMap* GetMessageMap() const;
};

// The item (menu entry, button, pane) whose state an update rule sets.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1);
    virtual void SetText(const char* text);
    void ContinueRouting() { m_bContinueRouting = true; }

    // Asks the route that starts at `target` for the rule; without one,
    // and when `disableIfNoHandler`, the item is enabled exactly when some
    // object on the route handles the command. Answers whether a rule spoke.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    unsigned m_nID = 0;
    unsigned m_nIndex = 0;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const ::CMessageMap* GetThisMessageMap(); \
    const ::CMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)           \
    const ::CMessageMap* theClass::GetMessageMap() const \
    {                                                    \
        return GetThisMessageMap();                      \
    }                                                    \
    const ::CMessageMap* theClass::GetThisMessageMap()   \
    {                                                    \
        using ThisClass [[maybe_unused]] = theClass;     \
        using TheBaseClass = baseClass;                  \
        static const ::CMessageMapEntry entries[] = {
#define ON_COMMAND(id, memberFxn) {(id), (id), static_cast<::AFX_PMSG>(&ThisClass::memberFxn), nullptr, nullptr},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {(id), (idLast), nullptr, static_cast<::AFX_PMSG_RANGE>(&ThisClass::memberFxn), nullptr},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {(id), (id), nullptr, nullptr, static_cast<::AFX_PMSG_UI>(&ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {(id), (idLast), nullptr, nullptr, static_cast<::AFX_PMSG_UI>(&ThisClass::memberFxn)},

#define END_MESSAGE_MAP()                                                                \
    {                                                                                    \
        0, 0, nullptr, nullptr, nullptr                                                  \
    }                                                                                    \
    }                                                                                    \
    ;                                                                                    \
    static const ::CMessageMap messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &messageMap;                                                                  \
    }
