#include "print_dialog.h"

#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/standard_ids.h"

#include <QDialogButtonBox>
#include <QPrinter>
#include <QPushButton>

namespace spectrel {

namespace {

constexpr int kHighestPageField = 65535;

// The parts of Qt's dialog that offer what a print run does not honour:
// the page list, Page Set and Reverse.
constexpr const char* kUnhonouredParts[] = {"pagesRadioButton", "pagesLineEdit", "pageSetLabel", "pageSetCombo",
                                            "reverse"};

// The platform's own text of an OK button ("&OK").
QString OkText()
{
    const QDialogButtonBox probe(QDialogButtonBox::Ok);
    return probe.button(QDialogButtonBox::Ok)->text();
}

}  // namespace

PrintDialog::PrintDialog(QPrinter& printer, Kind kind, QWidget* parent) : QPrintDialog(&printer, parent), m_kind(kind)
{
    if (kind == Kind::setup) {
        setOptions(QAbstractPrintDialog::PrintShowPageSize);
        setWindowTitle(DecodeText(AfxLoadString(AFX_IDS_PRINTSETUP_CAPTION)));
        return;
    }
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
               QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    setMinMax(1, kHighestPageField);
    setPrintRange(QAbstractPrintDialog::AllPages);
    printer.setFromTo(1, kHighestPageField);
    printer.setPageOrder(QPrinter::FirstPageFirst);
}

void PrintDialog::setVisible(bool visible)
{
    QPrintDialog::setVisible(visible);
    if (!visible)
        return;
    if (m_kind == Kind::setup)
        MakeSetupButtons();
    else
        TakeOutPageChoices();
}

void PrintDialog::TakeOutPageChoices()
{
    for (const char* name : kUnhonouredParts)
        for (QWidget* part : findChildren<QWidget*>(QString::fromLatin1(name)))
            part->hide();
}

// OK in place of Print, and no "Options" button: the range, the copies
// and the rest of a job's options are not Print Setup's.
void PrintDialog::MakeSetupButtons()
{
    for (QDialogButtonBox* box : findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::ResetRole)
                button->hide();
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(OkText());
    }
}

}  // namespace spectrel
