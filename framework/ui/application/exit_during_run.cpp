#include "exit_during_run.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace spectrel {

namespace {

// The object of the run in progress; null outside one.
ExitDuringRun* g_current = nullptr;

}  // namespace

ExitDuringRun::ExitDuringRun(std::function<void()> onExit) : m_onExit(std::move(onExit))
{
    // Registered once: it runs before the handlers and destructors of what
    // was set up until now.
    static const bool registered = std::atexit(OnProcessExit) == 0;
    if (registered && !g_current)
        g_current = this;
}

ExitDuringRun::~ExitDuringRun()
{
    if (g_current == this)
        g_current = nullptr;
}

void ExitDuringRun::OnProcessExit()
{
    ExitDuringRun* const current = g_current;
    if (!current)
        return;
    g_current = nullptr;
    if (current->m_onExit)
        current->m_onExit();
    std::fflush(nullptr);
    ::_exit(kExitDuringRunStatus);
}

}  // namespace spectrel
