#include "spectrel_view.h"

#include "row_layout.h"
#include "spectrel_doc.h"

#include "framework/ui/text/cdc.h"
#include "res/resource_ids.h"

IMPLEMENT_DYNCREATE(CSpectrelView, CScrollView)

BEGIN_MESSAGE_MAP(CSpectrelView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CSpectrelView::CSpectrelView()
{
    SetScrollSizes(MM_TEXT, {800, 800});
}

CSpectrelView::~CSpectrelView() = default;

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
    for (spectrel::LineIndex i = rows.first; i < rows.last; ++i)
        pDC->TextOut(sample.cx, (i.Get() + 1) * sample.cy, lines.ViewAt(i));
}

void CSpectrelView::OnFilePrint()
{
    CView::OnFilePrint();
}
