/*
 * Runs a modal dialog built from a template and turns Qt signals into message-map commands.
 * DoModal creates the widget and its controls, lists them in m_controls, calls OnInitDialog and
 * blocks in exec() until the widget is closed, normally by EndDialog. UpdateData and DDX_Text move
 * text between controls and members and find the controls through m_controls, so they have
 * something to work on only while DoModal runs.
 */
#include "dialog.h"

#include "dialog_template.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/dialog_resource.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// Esc and the close box reach the dialog as reject(): that is Cancel.
class DialogWidget : public QDialog {
public:
    DialogWidget(CDialog* owner, QWidget* parent) : QDialog(parent), m_pOwner(owner) {}
    void Detach() { m_pOwner = nullptr; }
    void reject() override
    {
        // Sent as a command so that the IDCANCEL handler decides whether to close. EndDialog
        // closes through done(), which does not come back here.
        if (m_pOwner)
            m_pOwner->OnCmdMsg(IDCANCEL, CmdCode::command, nullptr);
        else
            QDialog::reject();
    }

private:
    CDialog* m_pOwner;
};

Qt::WindowFlags DialogFlags(unsigned style)
{
    // CustomizeWindowHint drops Qt's default title bar hints, so only those the style asks for
    // appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // The cast gives null for an unknown id as well as for a control that is no line edit; `value`
    // then stays as it was.
    auto* edit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate)
        value = EncodeText(edit->text());
    else
        edit->setText(DecodeText(value));
}

CDialog::CDialog(unsigned nIDTemplate, CWnd* parent) : m_nIDTemplate(nIDTemplate), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    // A widget still attached here must lose its back pointer, or a later reject() would call a
    // destroyed object.
    if (auto* widget = static_cast<DialogWidget*>(GetDialogWidget()))
        widget->Detach();
}

QDialog* CDialog::GetDialogWidget() const
{
    return static_cast<QDialog*>(GetWidget());
}

int CDialog::DoModal()
{
    const DialogResource* resource = spectrel::GetResources().FindDialog(m_nIDTemplate);
    if (!resource)
        return -1;
    QWidget* owner = m_pParentWnd ? m_pParentWnd->GetWidget() : AfxGetMainWidget();
    auto* dialog = new DialogWidget(this, owner);
    dialog->setWindowFlags(DialogFlags(resource->style));
    dialog->setWindowTitle(DecodeText(std::string_view(resource->caption ? resource->caption : "")));
    dialog->setModal(true);
    const DialogUnits units(QApplication::font());
    dialog->setFixedSize(DialogSize(*resource, units));
    Attach(dialog);

    m_controls.clear();
    QWidget* firstStop = nullptr;
    for (const CDialogControl& control : CreateDialogControls(dialog, *resource, units)) {
        m_controls.push_back({control.id, control.widget});
        if (control.tabStop && !firstStop)
            firstStop = control.widget;
        // The handlers run long after this loop, so they capture the id by value. With `dialog` as
        // context, the connections end when it is deleted.
        const int nID = control.id;
        if (auto* button = qobject_cast<QPushButton*>(control.widget))
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [this, nID] { OnCmdMsg(static_cast<unsigned>(nID), CmdCode::command, nullptr); });
        else if (auto* edit = qobject_cast<QLineEdit*>(control.widget))
            QObject::connect(edit, &QLineEdit::textChanged, dialog, [this, nID] { OnControlNotify(EN_CHANGE, nID); });
    }

    // An OnInitDialog that answers false has placed the focus itself.
    if (OnInitDialog() && firstStop)
        firstStop->setFocus(Qt::TabFocusReason);
    // exec() returns the value given to done(), so this agrees with what EndDialog stored.
    m_nModalResult = dialog->exec();
    // The control list and m_pWidget are cleared before the delete, so that neither GetDlgItem nor
    // the destructor can meet a dead widget.
    dialog->Detach();
    m_controls.clear();
    m_pWidget = nullptr;
    delete dialog;
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (QDialog* dialog = GetDialogWidget())
        dialog->done(result);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    // Restoring the old value instead of false keeps notifications held back when one UpdateData
    // runs inside another.
    const bool wasInExchange = m_bInDataExchange;
    m_bInDataExchange = true;
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    m_bInDataExchange = wasInExchange;
    return true;
}

QWidget* CDialog::GetDlgItem(int nID) const
{
    // If an id occurs twice, the first control in template order wins.
    for (const Control& control : m_controls)
        if (control.id == nID)
            return control.widget;
    return nullptr;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // The controls are read before EndDialog, because DoModal drops them once exec() returns.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnControlNotify(unsigned code, int nID)
{
    // setText during an exchange fires textChanged, which must not look like typing by the user.
    // Otherwise the code goes above the id: EN_CHANGE from control 1001 becomes 0x030003E9.
    if (m_bInDataExchange)
        return;
    OnCmdMsg(ControlNotifyCommand(code, static_cast<unsigned>(nID)), CmdCode::command, nullptr);
}
