/*
 * Recorders form a stack through m_previous: the newest gets each note, so they must be destroyed
 * in reverse order of creation.
 */
#include "command_recorder.h"

namespace {
CCommandRecorder* g_pRecorder = nullptr;
}

CCommandRecorder::CCommandRecorder() : m_previous(g_pRecorder)
{
    g_pRecorder = this;
}

CCommandRecorder::~CCommandRecorder()
{
    g_pRecorder = m_previous;
}

void CCommandRecorder::Note(unsigned nID, bool ran)
{
    if (g_pRecorder)
        g_pRecorder->m_commands.push_back({nID, ran});
}
