/*
 * Builds the small window that reports on a running print job. The constructor lays out a heading,
 * four labelled rows and the Cancel button, and SetPageText later fills the page row. Cancel goes
 * to the overridden reject, which only records the wish and closes nothing.
 */
#include "print_status_dialog.h"

#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/standard_ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace spectrel {

namespace {

// The values are offsets from AFX_IDS_PRINTSTATUS_FIRST, so their order must match that of the
// strings.
enum StatusText : unsigned { kPrinting, kDocument, kPage, kPrinter, kPort, kCancel };

QString StatusString(StatusText text)
{
    return DecodeText(AfxLoadString(AFX_IDS_PRINTSTATUS_FIRST + text));
}

}  // namespace

PrintStatusDialog::PrintStatusDialog(const QString& caption, const QString& document, const QString& printer,
                                     const QString& port)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("PrintStatusDialog"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(StatusString(kPrinting)), 0, 0, 1, 2, Qt::AlignHCenter);
    const struct {
        StatusText label;
        QString value;
    } rows[] = {{kDocument, document}, {kPage, QString()}, {kPrinter, printer}, {kPort, port}};
    // Row 0 holds the heading; the four fields take rows 1 to 4 and Cancel row 5.
    int row = 1;
    for (const auto& [label, value] : rows) {
        layout->addWidget(new QLabel(StatusString(label)), row, 0);
        auto* field = new QLabel(value);
        layout->addWidget(field, row, 1);
        if (label == kPage)
            m_pPage = field;
        ++row;
    }
    auto* cancel = new QPushButton(StatusString(kCancel));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &PrintStatusDialog::reject);
    layout->addWidget(cancel, row, 0, 1, 2, Qt::AlignHCenter);
}

void PrintStatusDialog::SetPageText(const QString& text)
{
    m_pPage->setText(text);
}

void PrintStatusDialog::ShowCentred(const QWidget* over)
{
    // The size must be final before centring: a dialog of 300 by 200 over an area of 1000 by 800
    // at the origin moves to (350, 300).
    adjustSize();
    const QRect area = over ? over->frameGeometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
}

}  // namespace spectrel
