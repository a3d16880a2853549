#pragma once
// Presses Esc in the printing status dialog as soon as it is shown, as a
// user would while the job runs (the print loop processes input between pages).

#include "framework/ui/printing/print_status_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

inline void PressEscInStatusDialogWhenShown()
{
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<spectrel::PrintStatusDialog*>(widget); dialog && dialog->isVisible()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
        PressEscInStatusDialogWhenShown();
    });
}
