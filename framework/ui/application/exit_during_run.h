#pragma once
// ExitDuringRun: a run that something ends with exit() still ends as the
// program's own. Qt's xcb plugin calls exit(1) from inside the event loop
// when the connection to the X server breaks (a closed remote session, a
// crashed display server), and Xlib's default I/O error handler does the
// same. exit() then runs the static destructors after Qt's own globals are
// gone, and the application object's would take documents and windows down
// with them: a crash, the profile never written.
//
// While the object lives, an exit() first calls `onExit`, then ends the
// process at once with kExitDuringRunStatus: no static destructor runs, so
// none finds a widget. Each object registers an exit handler as it is
// made, and exit() runs handlers in the reverse order of their
// registration: what was set up before the object is still there for
// `onExit`, what was set up later may be gone. Objects nest; the innermost
// live one answers.

#include <functional>

namespace spectrel {

// The exit status of a run ended from outside the program (the display
// went away); documented in the README and the manual page.
inline constexpr int kExitDuringRunStatus = 3;

class ExitDuringRun {
public:
    explicit ExitDuringRun(std::function<void()> onExit);
    ~ExitDuringRun();
    ExitDuringRun(const ExitDuringRun&) = delete;
    ExitDuringRun& operator=(const ExitDuringRun&) = delete;

private:
    static void OnProcessExit();

    std::function<void()> m_onExit;
    ExitDuringRun* m_outer = nullptr;
};

}  // namespace spectrel
