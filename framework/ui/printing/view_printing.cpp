// CView: the printing steps' defaults and the standard print commands.

#include "framework/ui/frames/view.h"

#include "print_info.h"
#include "print_loop.h"
#include "print_preview.h"

#include "framework/base/standard_ids.h"

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    if (pInfo)
        pInfo->UpdateContinuePrinting();
}

bool CView::OnPreparePrinting(CPrintInfo*)
{
    return false;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    return spectrel::PreparePrinting(*pInfo);
}

void CView::OnFilePrint()
{
    // Print or a direct print while the preview is shown: as its Print
    // button, the preview closes first.
    spectrel::ClosePrintPreviewOf(*this);
    spectrel::RunPrintCommand(*this, m_nCurrentCommand == ID_FILE_PRINT_DIRECT);
}

void CView::OnFilePrintPreview()
{
    spectrel::OpenPrintPreview(*this);
}
