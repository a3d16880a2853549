/*
 * Turns a dialog template into Qt widgets at pixel positions. DialogUnits measures a font once and
 * scales template coordinates by it; CreateDialogControls walks the template in order, makes each
 * widget through CreateControl, places it and links the tab stops. The dialog's size and its
 * controls must be computed with the same units, or the controls no longer fit the window.
 */
#include "dialog_template.h"

#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"

#include "framework/base/dialog_resource.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

int MulDiv(int value, int numerator, int denominator)
{
    // Adding half the denominator rounds non-negative values to the nearest pixel: 5 units at m_bx
    // 7 give (35 + 2) / 4 = 9. The product is taken in 64 bits so that it cannot overflow an int.
    return static_cast<int>((static_cast<long long>(value) * numerator + denominator / 2) / denominator);
}

QWidget* CreateControl(QWidget* parent, const DialogControlResource& control)
{
    const QString text = DecodeText(std::string_view(control.text ? control.text : ""));
    switch (control.kind) {
    case DialogControlKind::pushButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault((control.style & BS_DEFPUSHBUTTON) != 0);
        return button;
    }
    case DialogControlKind::editText: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame((control.style & WS_BORDER) != 0);
        // A QLineEdit otherwise stops at 32767 characters and would cut longer text.
        edit->setMaxLength(INT_MAX);
        return edit;
    }
    case DialogControlKind::icon: {
        auto* label = new QLabel(parent);
        label->setPixmap(spectrel::LoadIcon(control.iconId).pixmap(32, 32));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case DialogControlKind::staticText: {
        auto* label = new QLabel(text, parent);
        // Without this QLabel guesses the format and could render text that looks like markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Wrapping is off only when every bit of SS_LEFTNOWORDWRAP is set; a partial match still
        // wraps.
        label->setWordWrap((control.style & SS_LEFTNOWORDWRAP) != SS_LEFTNOWORDWRAP);
        return label;
    }
    }
    return nullptr;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounded average width of the 52 letters: a total of 350 gives 350 / 26 = 13, then (13 + 1) /
    // 2 = 7.
    m_bx = (letters / 26 + 1) / 2;
    m_by = metrics.height();
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, m_bx, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, m_by, 8);
}

std::vector<CDialogControl> CreateDialogControls(QWidget* parent, const DialogResource& dialog,
                                                 const DialogUnits& units)
{
    std::vector<CDialogControl> controls;
    QWidget* previousStop = nullptr;
    for (const DialogControlResource& resource : dialog.controls) {
        QWidget* widget = CreateControl(parent, resource);
        widget->setGeometry(units.Rect(resource.x, resource.y, resource.cx, resource.cy));
        const bool tabStop = (resource.style & WS_TABSTOP) != 0;
        if (tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            // Linking each stop to the one before it makes Tab follow the template order; the
            // first has no predecessor.
            if (previousStop)
                QWidget::setTabOrder(previousStop, widget);
            previousStop = widget;
        } else if (resource.kind == DialogControlKind::staticText || resource.kind == DialogControlKind::icon) {
            widget->setFocusPolicy(Qt::NoFocus);
        } else {
            // Tab passes over such a control, but a click still gives it the focus.
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        // The low style bits mean different things for different control kinds, so the default bit
        // counts only for push buttons.
        controls.push_back(
            {resource.id, widget, tabStop,
             (resource.style & BS_DEFPUSHBUTTON) != 0 && resource.kind == DialogControlKind::pushButton});
    }
    return controls;
}

QSize DialogSize(const DialogResource& dialog, const DialogUnits& units)
{
    return {units.X(dialog.cx), units.Y(dialog.cy)};
}
