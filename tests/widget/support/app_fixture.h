#pragma once
// The running program for widget tests: theApp started fresh for each test
// (template, main window shown and active), with dialogs and message boxes
// answered by their seams so that no test blocks, and helpers to drive it.

#include "app/main_frame.h"
#include "app/spectrel_app.h"
#include "ui_recorders.h"
#include "framework/ui/dialogs/file_dialog.h"
#include "framework/ui/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>

#include <memory>

class CMDIChildWnd;
class CSpectrelDoc;
class CSpectrelView;
class QAction;
class QMenu;

// Makes the one QApplication of the test program, which sees no printer
// unless the program's private CUPS daemon runs (private_print_server.h).
void EnsureApplication();
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR (made 0700) all
// inside `folder`: the program's profile, registration and conversation
// socket stay there.
void UseUserFolders(const QString& folder);
// True when the test runs on a real X server (the "x11" tests).
bool OnX11();

// Processes pending events, deferred deletions included.
void ProcessEvents();
// Runs a real event loop for `ms`, so that the loop falls idle and timers fire.
void RunEventLoopFor(int ms);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame* Frame() const;
    // Ctrl+N through the accelerator table; answers the new document.
    CSpectrelDoc* NewDocument();
    CMDIChildWnd* ActiveChild() const;
    CSpectrelView* ActiveView() const;
    void PressKeys(const QKeySequence& keys);
    // The popup of the current menu bar whose title is `title`, made ready
    // as it is when opened (update rules applied).
    QMenu* OpenPopup(const QString& title);
    static QAction* FindAction(QMenu* popup, unsigned nID);
    QString MessagePane() const;
    QString MainCaption() const;

    std::unique_ptr<spectrel::MessageBoxRecorder> m_messages;
    std::unique_ptr<spectrel::FileDialogAnswerer> m_fileDialogs;
};
