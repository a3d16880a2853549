#pragma once
// spectrel::PrintDialog: Qt's print dialog as printing shows it, offering
// only what a print run honours.
//
// The Print dialog: the printer (or Print to File with its output file),
// All or pages from–to, copies and collation, the printer's properties.
// Qt's page list ("1,3-5"), Page Set (odd or even pages) and Reverse are
// taken out: a job prints its pages from the first asked for to the last,
// each once, in order.
//
// The Print Setup dialog: the printer and its properties (paper,
// orientation), confirmed with OK; no range, copies or print to a file.
//
// Qt sets the dialog's parts up each time it is shown, so they are taken
// out after that; Qt names them in its own form.

#include <QPrintDialog>

namespace spectrel {

class PrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    enum class Kind { print, setup };

    PrintDialog(QPrinter& printer, Kind kind, QWidget* parent);

    void setVisible(bool visible) override;

private:
    void TakeOutPageChoices();
    void MakeSetupButtons();

    Kind m_kind;
};

}  // namespace spectrel
