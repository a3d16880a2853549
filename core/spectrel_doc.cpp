#include "spectrel_doc.h"

#include "framework/base/archive.h"
#include "data_lines.h"

#include "framework/base/dialog_result.h"
#include "framework/base/exceptions.h"
#include "res/resource_ids.h"

#include <climits>

namespace {
CSpectrelDoc::PreferencesDialogRunner g_runPreferences = nullptr;
}

IMPLEMENT_DYNCREATE(CSpectrelDoc, CDocument)

BEGIN_MESSAGE_MAP(CSpectrelDoc, CDocument)
    ON_COMMAND(ID_FILE_PREFERENCES, OnFilePreferences)
END_MESSAGE_MAP()

void CSpectrelDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        Load(ar);
    else
        Store(ar);
}

void CSpectrelDoc::Load(CArchive& ar)
{
    ForEachDataLine(ar, [this](std::string_view line) {
        // The line count is a 32-bit number: a file of more lines than it
        // can count is refused like one that does not fit in memory.
        if (m_nLineCount == INT_MAX)
            throw CMemoryException();
        m_dataLines.Add(line);
        ++m_nLineCount;
    });
}

void CSpectrelDoc::Store(CArchive& ar)
{
    const CStringArray::Index count = m_dataLines.GetSize();
    for (CStringArray::Index i = 0; i < count;) {
        if (i < 0 || i >= m_dataLines.GetSize())
            throw CInvalidArgException();
        // An interval below 1 would never end or would step backwards: the
        // save fails before it writes anything.
        const int keepEvery = m_nKeepEvery;
        if (keepEvery < 1)
            throw CInvalidArgException();
        ar.WriteString(m_dataLines.ViewAt(i));
        ar.WriteString("\n");
        i += keepEvery;
    }
}

bool CSpectrelDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CSpectrelDoc::SetPreferencesDialogRunner(PreferencesDialogRunner runner)
{
    g_runPreferences = runner;
}

void CSpectrelDoc::OnFilePreferences()
{
    int keepEvery = 16;
    const int result = g_runPreferences ? g_runPreferences(keepEvery) : -1;
    if (result == IDOK)
        m_nKeepEvery = keepEvery;
    UpdateAllViews(nullptr, 0, nullptr);
}
