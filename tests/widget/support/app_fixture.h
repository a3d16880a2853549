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
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

// How long a test waits for something that the program, the window system
// or another process must do. Only a hang reaches it; on a loaded machine
// (sanitizers, valgrind, parallel runs) the event itself may take seconds.
constexpr int kEventDeadlineMs = 30000;

// Processes pending events, deferred deletions included.
void ProcessEvents();
// Calls `then` once the program's idle work (the bars' command states) has
// next run: the event loop has handled what woke it and is about to wait.
// Nothing is called once `context` has gone.
void AfterNextIdle(QObject* context, std::function<void()> then);
// Handles every pending event and what those post in turn, then runs the
// event loop until the program's idle work has run after them.
void RunUntilIdle();

// The pointer events that the program receives from the window system
// while the watch lives: a test that drives the real pointer (on X11)
// waits for each step to come back before taking the next, as a user's
// hand gives the program time to see every move.
class PointerWatch : public QObject {
public:
    PointerWatch();
    ~PointerWatch() override;
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;

    // Waits until a pointer event at `global` (screen coordinates) has
    // arrived since the last wait that succeeded.
    [[nodiscard]] bool WaitForPointerAt(QPoint global);
    // Waits until a press (`pressed`) or a release of a mouse button has
    // arrived since the last wait that succeeded.
    [[nodiscard]] bool WaitForButton(bool pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget();

    std::vector<QPoint> m_positions;
    int m_presses = 0;
    int m_releases = 0;
};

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
