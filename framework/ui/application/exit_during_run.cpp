#include "exit_during_run.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace spectrel {

namespace {

// The innermost live object; null outside a run.
ExitDuringRun* g_current = nullptr;

}  // namespace

ExitDuringRun::ExitDuringRun(std::function<void()> onExit) : m_onExit(std::move(onExit))
{
    // This handler runs before the handlers and destructors of what was set
    // up until now; without it the object stays out.
    if (std::atexit(OnProcessExit) != 0)
        return;
    m_outer = g_current;
    g_current = this;
}

ExitDuringRun::~ExitDuringRun()
{
    if (g_current == this)
        g_current = m_outer;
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
