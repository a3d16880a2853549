#pragma once
// The print preview of a view, inside the view's document window: a
// preview toolbar at the top and the pages below, in place of the view,
// which is hidden until the preview closes. The pages are drawn by the
// view's own OnPrint on a CPrinterDC (the printer's metrics and page size)
// scaled to the screen, and only those on screen, so opening the preview
// costs the same for any length of document.
//
// One or two pages side by side (the application's number of preview
// pages; 0 taken as 1, more than 2 as 2); three zoom levels: whole pages,
// a middle size, full size. The status bar reads "Page %u" or
// "Pages %u-%u" (the page description format).

#include "print_info.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class CDC;
class CView;
class QAbstractButton;
class QMdiSubWindow;
class QScrollBar;

namespace spectrel {

// Opens the preview in place of `view`; "Command failed." when it cannot
// (no printer can be had, Print Setup cancelled, no document window).
// (Shown already, the preview stays as it is.)
void OpenPrintPreview(CView& view);
// Closes the preview shown in place of `view`, if any: a print run from a
// preview is the preview closed and followed by the run.
void ClosePrintPreviewOf(CView& view);

class PreviewCanvas;

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    // The toolbar's buttons, left to right.
    enum Button { kPrint, kNext, kPrev, kNumPage, kZoomIn, kZoomOut, kClose, kButtonCount };
    static constexpr int kZoomLevels = 3;  // 0: whole pages, 2: full size

    PrintPreview(CView& view, std::unique_ptr<CPrintInfo> info, QMdiSubWindow* subWindow);
    ~PrintPreview() override;

    // The preview of the document window `subWindow`, or null.
    static PrintPreview* Of(const QMdiSubWindow* subWindow);

    std::uint32_t GetPageCount() const { return m_info->GetMaxPage(); }
    int GetPagesShown() const;
    int GetZoom() const { return m_nZoom; }
    QAbstractButton* GetButton(Button button) const { return m_buttons[button]; }
    QString GetStatusText() const;

    // The toolbar's commands.
    void NextPage();
    void PrevPage();
    void ToggleNumPages();
    void ZoomIn(QPointF at = {});
    void ZoomOut();
    void Print();
    // Ends the preview: the view returns, the end-printing step runs.
    void Close();

    // Draws page `page` on `dc` as a print job would (the view's
    // OnPrepareDC and OnPrint with the page rectangle set).
    void DrawPage(CDC& dc, std::uint32_t page);
    QPrinter& GetPrinter() const { return *m_info->m_pPrinter; }
    // A click on a page at `at` (canvas coordinates).
    void OnClick(QPointF at);

private:
    friend class PreviewCanvas;
    void GoTo(std::uint32_t page);
    void Refresh();
    void MakeToolbar();

    QPointer<QWidget> m_viewWidget;
    CView* m_pView;
    std::unique_ptr<CPrintInfo> m_info;
    QMdiSubWindow* m_pSubWindow;
    PreviewCanvas* m_pCanvas = nullptr;
    std::array<QAbstractButton*, kButtonCount> m_buttons {};
    std::uint32_t m_nCurrentPage = 1;
    unsigned m_nPages = 1;  // 1 or 2 side by side when zoomed out
    int m_nZoom = 0;
    bool m_bClosed = false;
};

}  // namespace spectrel
