/*
 * Converts the edit box's text to an interval at each change and enables OK only for 1 or more.
 */
#include "pref_dialog.h"

#include "keep_every_text.h"

#include "res/resource_ids.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(PrefDialog, CDialog)

BEGIN_MESSAGE_MAP(PrefDialog, CDialog)
    ON_EN_CHANGE(IDC_KEEP_EVERY, OnChangeKeepEvery)
END_MESSAGE_MAP()

PrefDialog::PrefDialog(CWnd* parent) : CDialog(IDD_PREFERENCES, parent) {}

void PrefDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KEEP_EVERY, m_strKeepEvery);
}

void PrefDialog::OnChangeKeepEvery()
{
    // Brings the control's text into m_strKeepEvery; otherwise the previous text would be
    // converted.
    UpdateData(true);
    m_nKeepEvery = KeepEveryFromText(m_strKeepEvery.Str());
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(m_nKeepEvery >= 1);
}
