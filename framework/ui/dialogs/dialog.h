#pragma once
// CDialog: a modal dialog made from a dialog template of the program's
// resources. Its controls are created in template order (which is the tab
// order of its tab stops; the first tab stop takes the focus). A push button sends its id as a
// command through the dialog's message map (IDOK to OnOK, IDCANCEL to
// OnCancel); Enter presses the default button; Esc and the close box are
// Cancel. Control notifications reach the message map as ON_CONTROL
// entries, except while a data exchange runs.

#include "framework/ui/frames/wnd.h"

#include "framework/base/dialog_result.h"

#include <vector>

class CDialog;
class QDialog;

// Notification codes of controls.
constexpr unsigned EN_CHANGE = 0x0300;

// The message-map command that carries notification `code` of control `id`.
constexpr unsigned ControlNotifyCommand(unsigned code, unsigned id)
{
    return (code << 16) | (id & 0xFFFFu);
}

#define ON_CONTROL(code, id, memberFxn) ON_COMMAND(::ControlNotifyCommand((code), (id)), memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(::EN_CHANGE, (id), memberFxn)

// The direction of one data exchange and the dialog it runs on.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members
};

// Exchanges the text of edit control `nIDC` with `value`.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(unsigned nIDTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL, or -1 when the dialog cannot be made.
    virtual int DoModal();
    void EndDialog(int result);

    // Runs DoDataExchange in the given direction with notifications held back.
    bool UpdateData(bool saveAndValidate = true);
    // The control with id `nID` while the dialog runs, else null.
    QWidget* GetDlgItem(int nID) const;
    QDialog* GetDialogWidget() const;

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    void OnControlNotify(unsigned code, int nID);

    unsigned m_nIDTemplate;
    CWnd* m_pParentWnd;
    struct Control {
        int id;
        QWidget* widget;
    };
    std::vector<Control> m_controls;
    bool m_bInDataExchange = false;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};
