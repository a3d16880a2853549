/*
 * Draws the document's data lines as rows of text, on screen and on paper. Both paths compute from
 * a measured row pitch which line indexes are needed and fetch just those, so the cost follows
 * what is shown rather than the document's length. The scroll extent is set at the initial update;
 * for printing, OnBeginPrinting sets the page count before OnPrint draws single pages. The view
 * keeps no copy of the lines.
 */
#include "spectrel_view.h"

#include "page_layout.h"
#include "row_layout.h"
#include "spectrel_doc.h"

#include "framework/ui/printing/print_info.h"
#include "framework/ui/drawing/cdc.h"
#include "res/resource_ids.h"

#include <algorithm>
#include <limits>

IMPLEMENT_DYNCREATE(CSpectrelView, CScrollView)

BEGIN_MESSAGE_MAP(CSpectrelView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CSpectrelView::CSpectrelView()
{
    // Provisional extent, replaced in OnInitialUpdate once a document is attached.
    SetScrollSizes(MM_TEXT, {800, 800});
}

CSpectrelView::~CSpectrelView() = default;

// Null when no document is attached or it is of another class, so callers test the result.
CSpectrelDoc* CSpectrelView::GetDocument() const
{
    return dynamic_cast<CSpectrelDoc*>(m_pDocument);
}

bool CSpectrelView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CScrollView::PreCreateWindow(cs);
}

void CSpectrelView::OnInitialUpdate()
{
    UpdateScrollSizes();
    CScrollView::OnInitialUpdate();
}

void CSpectrelView::UpdateScrollSizes()
{
    const CSpectrelDoc* document = GetDocument();
    if (!document)
        return;
    const CDC screen;
    const CSize sample = screen.GetTextExtent(kSample);
    // Widened before multiplying: 46,000,001 rows at a pitch of 50 make 2,300,000,050, too much
    // for a 32-bit int. The extra line in m_nLineCount covers the empty top row.
    SetScrollSizes(MM_TEXT, {document->m_nWidth, static_cast<std::int64_t>(document->m_nLineCount) * sample.cy});
}

void CSpectrelView::OnDraw(CDC* pDC)
{
    const CSpectrelDoc* document = GetDocument();
    if (!document)
        return;
    const CSize sample = pDC->GetTextExtent(kSample);
    const CStringArray& lines = document->m_dataLines;
    // Only rows that meet the area being painted are drawn; the others
    // would be clipped away. Of each row, TextOut decodes and draws only
    // the start that can show left of the clip box's right edge.
    const CRect64 clip = pDC->GetClipBox();
    const RowSpan rows = RowsMeeting(clip.top, clip.bottom, sample.cy, lines.GetSize());
    // rows.last is exclusive. At a pitch of 15, row 0 is drawn at y = 15 and row 99 at 1500.
    for (spectrel::LineIndex i = rows.first; i < rows.last; ++i)
        pDC->TextOut(sample.cx, (i.Get() + 1) * sample.cy, lines.ViewAt(i));
}

void CSpectrelView::OnFilePrint()
{
    CView::OnFilePrint();
}

bool CSpectrelView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CSpectrelView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    const CSpectrelDoc* document = GetDocument();
    const std::int64_t lines = document ? document->m_dataLines.GetSize().Get() : 0;
    const CSize sample = pDC->GetTextExtent(kPrintSample);
    // OnPrint divides m_rectDraw.bottom the same way; the two heights must agree, or the page
    // count won't match the pages drawn.
    const std::int64_t pages = PageCount(lines, LinesPerPage(pDC->GetDeviceCaps(VERTRES), sample.cy));
    // Capped before narrowing, since 4,294,967,296 pages would wrap to 0.
    pInfo->SetMaxPage(
        static_cast<std::uint32_t>(std::min<std::int64_t>(pages, std::numeric_limits<std::uint32_t>::max())));
}

void CSpectrelView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    const CSpectrelDoc* document = GetDocument();
    if (!document)
        return;
    const CStringArray& lines = document->m_dataLines;
    const CSize sample = pDC->GetTextExtent(kPrintSample);
    const PageLines page =
        LinesOfPage(pInfo->m_nCurPage, lines.GetSize().Get(), LinesPerPage(pInfo->m_rectDraw.bottom, sample.cy));
    // k restarts on each page and sets the height, while page.first + k picks the line.
    for (std::int64_t k = 0; k < page.count; ++k)
        pDC->TextOut(sample.cx, (k + 1) * sample.cy, lines.ViewAt(spectrel::LineIndex(page.first + k)));
}

void CSpectrelView::OnEndPrinting(CDC*, CPrintInfo*) {}
