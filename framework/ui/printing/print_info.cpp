/*
 * Records whether a print run's length is known, which decides if it goes past the first page.
 */
#include "print_info.h"

#include "framework/ui/resources/resource_loading.h"

#include "framework/base/standard_ids.h"

#include <QPrinter>

CPrintInfo::CPrintInfo() : m_strPageDesc(AfxLoadString(AFX_IDS_PREVIEWPAGEDESC)) {}

CPrintInfo::~CPrintInfo() = default;

void CPrintInfo::SetMaxPage(std::uint32_t page)
{
    m_nMaxPage = page;
    m_bMaxPageKnown = true;
}

void CPrintInfo::UpdateContinuePrinting()
{
    // Without a SetMaxPage call, page 1 gives true and page 2 false.
    m_bContinuePrinting = m_bMaxPageKnown || m_nCurPage == 1;
}
