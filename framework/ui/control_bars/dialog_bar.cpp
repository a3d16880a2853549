/*
 * Builds a bar from a dialog template: its controls go into a plain child widget of fixed size,
 * which then joins the frame.
 */
#include "dialog_bar.h"

#include "framework/ui/dialogs/dialog_template.h"
#include "framework/ui/resources/resource_loading.h"

#include "framework/base/dialog_resource.h"

#include <QApplication>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

bool CDialogBar::Create(CWnd* parent, unsigned nIDTemplate, unsigned style, unsigned nID)
{
    const DialogResource* dialog = spectrel::GetResources().FindDialog(nIDTemplate);
    if (!dialog || !parent || !parent->GetWidget())
        return false;
    auto* widget = new QWidget(parent->GetWidget());
    widget->setObjectName(QStringLiteral("dialogbar%1").arg(nID));
    const DialogUnits units(QApplication::font());
    // Controls and bar size use the same units, so both follow the application font.
    CreateDialogControls(widget, *dialog, units);
    widget->setFixedSize(DialogSize(*dialog, units));
    JoinFrame(parent, widget, style, nID);
    return true;
}
