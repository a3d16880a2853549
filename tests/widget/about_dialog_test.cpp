// The About box: built from template 100, modal over the main window,
// ended by OK, Enter, Esc or the close box with no other effect.

#include "support/app_fixture.h"

#include "app/about_dlg.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using AboutDialogTest = AppTest;

// Runs `act` on the modal dialog once it is up; answers DoModal's result.
int RunAbout(const std::function<void(QDialog*)>& act)
{
    // Queued before DoModal blocks, so the timer fires inside the dialog's own event loop. `act`
    // has to end the dialog, or DoModal does not return.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
    CAboutDlg about;
    return about.DoModal();
}

TEST_F(AboutDialogTest, ShowsTheTemplateWithTheFocusOnOk)
{
    QStringList texts;
    QString focused;
    QString title;
    bool modal = false;
    bool hasIcon = false;
    // The lambda may write to these locals by reference, because RunAbout returns only after the
    // dialog has ended.
    RunAbout([&](QDialog* dialog) {
        title = dialog->windowTitle();
        modal = dialog->isModal();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // The icon is a label with a pixmap and no text to compare, so it is told apart here
            // from the text labels.
            if (!label->pixmap().isNull())
                hasIcon = true;
            else
                texts << label->text();
        }
        if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget()))
            focused = button->text();
        dialog->accept();
    });
    EXPECT_EQ(title, "About Spectrel");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(texts.contains("Spectrel Version 1.0"));
    EXPECT_TRUE(
        texts.contains("This program basically drops the resolution of an ascii FTIR file. and saves every "
                       "16th data point. This can be changed in the preferences"));
    EXPECT_EQ(focused, "OK");
}

TEST_F(AboutDialogTest, OkEnterEscAndTheCloseBoxEndIt)
{
    struct Ending {
        const char* name;
        std::function<void(QDialog*)> act;
        int result;
    };
    // OK and Enter must give IDOK, Esc and the close box IDCANCEL. Each row opens a new dialog, so
    // no ending can affect the next.
    const Ending endings[] = {
        {"OK", [](QDialog* d) { d->findChild<QPushButton*>()->click(); }, IDOK},
        {"Enter", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, IDOK},
        {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, IDCANCEL},
        {"close box", [](QDialog* d) { d->close(); }, IDCANCEL},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        EXPECT_EQ(RunAbout(ending.act), ending.result);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // No ending may have opened a document window or shown a message.
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_TRUE(m_messages->Messages().empty());
}

TEST_F(AboutDialogTest, TheAboutCommandRunsTheBox)
{
    bool shown = false;
    // The button posts its command; the box's own loop then fires the timer.
    Frame()->GetToolBar().GetButtonAction(ID_APP_ABOUT)->trigger();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        shown = dialog && dialog->windowTitle() == "About Spectrel";
        // Without this the box's loop would keep ProcessEvents from returning. If some other
        // dialog is up, it is ended too, and `shown` stays false.
        if (dialog)
            dialog->reject();
    });
    ProcessEvents();
    EXPECT_TRUE(shown);
}

}  // namespace
