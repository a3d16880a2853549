/*
 * Shows the captions in a modal list and answers the index of the chosen one. Rows are added in
 * the order of `captions`, so a row number is also the index into it. The dialog lives on the
 * stack and owns its child widgets, which go with it on return.
 */
#include "select_window_dialog.h"

#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/standard_ids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

std::optional<std::size_t> RunSelectWindowDialog(const std::vector<CString>& captions, std::size_t selected,
                                                 QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(DecodeText(AfxLoadString(AFX_IDS_SELECT_WINDOW)));
    auto* label = new QLabel(DecodeText(AfxLoadString(AFX_IDS_SELECT_WINDOW_LABEL)), &dialog);
    auto* list = new QListWidget(&dialog);
    label->setBuddy(list);
    for (const CString& caption : captions)
        list->addItem(DecodeText(caption));
    // An index past the end is ignored and presets no row.
    if (selected < captions.size())
        list->setCurrentRow(static_cast<int>(selected));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a row, by Enter for example, accepts the dialog just as OK does.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setFocus();
    // currentRow() is -1 when no row is current, as with an empty list; this is tested before the
    // cast to an unsigned type below.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    const auto row = static_cast<std::size_t>(list->currentRow());
    return row < captions.size() ? std::optional<std::size_t>(row) : std::nullopt;
}
