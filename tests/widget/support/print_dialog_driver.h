#pragma once
// Drives Qt's print dialog as a user does: once it is up, clicks its
// buttons, types into its fields, and reads what it shows.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `then` on the next modal dialog once it is shown (the print command
// is inside its exec then).
inline void WhenModalShown(std::function<void(QWidget*)> then)
{
    QTimer::singleShot(0, [then = std::move(then)]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            WhenModalShown(std::move(then));
            return;
        }
        then(dialog);
    });
}

// The visible button of `dialog` whose text is `text` (mnemonic included).
inline QAbstractButton* ShownButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

inline void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Shows the lower half of the Print dialog (copies and options): "Options >>".
inline bool ExpandOptions(QWidget* dialog)
{
    QAbstractButton* options = ShownButton(dialog, QStringLiteral("&Options >>"));
    if (options)
        Click(options);
    return options != nullptr;
}

// The texts of the buttons and labels that `dialog` shows.
inline QStringList ShownTexts(QWidget* dialog)
{
    QStringList texts;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts << button->text();
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

// The text fields `dialog` shows, leaving out the editors of spin boxes
// and combo boxes.
inline QList<QLineEdit*> ShownTextFields(QWidget* dialog)
{
    QList<QLineEdit*> fields;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->isVisible() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
            !qobject_cast<QComboBox*>(edit->parentWidget()))
            fields << edit;
    return fields;
}

// The field that a label reading `text` names (its buddy).
template <class Field>
Field* FieldOf(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text)
            return qobject_cast<Field*>(label->buddy());
    return nullptr;
}

// Replaces the text of `field` as typed: everything selected, then the keys.
inline void TypeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}
