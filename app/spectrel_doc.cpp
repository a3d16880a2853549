#include "spectrel_doc.h"

#include "pref_dialog.h"

#include "core/data_lines.h"
#include "core/parallel_data_lines.h"
#include "core/store_rule.h"
#include "framework/base/lines/archive.h"
#include "framework/base/dialog_result.h"
#include "framework/base/exceptions.h"
#include "res/resource_ids.h"

#include <climits>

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
    // The line count is a 32-bit number: a file of more lines than it can
    // count is refused like one that does not fit in memory. The count
    // follows the lines kept, also when the load fails part way.
    // A list still empty takes its blocks from the load's memory budget.
    if (m_dataLines.IsEmpty())
        m_dataLines.Reset(ar.GetMemoryBudget());
    const int firstCount = m_nLineCount;
    const spectrel::LineCount before = m_dataLines.GetSize();
    const auto countLines = [&] { m_nLineCount = firstCount + spectrel::CheckedInt(m_dataLines.GetSize() - before); };
    try {
        LoadDataLines(ar, m_dataLines, spectrel::LineCount(INT_MAX - firstCount), spectrel::ParallelLoad::ForMachine());
    } catch (...) {
        countLines();
        throw;
    }
    countLines();
}

void CSpectrelDoc::Store(CArchive& ar)
{
    StoreEveryNthLine(ar, m_dataLines, m_nKeepEvery);
}

bool CSpectrelDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CSpectrelDoc::OnFilePreferences()
{
    PrefDialog dialog(nullptr);
    if (dialog.DoModal() == IDOK)
        m_nKeepEvery = dialog.m_nKeepEvery;
    UpdateAllViews(nullptr, 0, nullptr);
}
