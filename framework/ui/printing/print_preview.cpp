/*
 * Shows a view's pages on screen by having the view print them through a CPrinterDC whose painter
 * is scaled to the window. Opening runs the view's OnPreparePrinting and OnBeginPrinting, then the
 * preview takes the place of the view's widget in the document window; Close runs OnEndPrinting
 * and puts the widget back. The commands change the current page, the page count or the zoom level
 * and end in Refresh, which brings the buttons, the status text and the scroll bars into line. The
 * canvas reads that same state when it paints and calls back into DrawPage for the pages on
 * screen.
 */
#include "print_preview.h"

#include "framework/ui/application/win_app.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/frames/view.h"
#include "framework/ui/resources/resource_loading.h"
#include "framework/ui/drawing/text_codec.h"
#include "printer_dc.h"

#include "framework/base/standard_ids.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace spectrel {

namespace {

constexpr int kGap = 12;                   // screen pixels around and between pages
constexpr int kHighestScrollPage = 32767;  // the page scroll bar is hidden beyond

// Null when there is no application or its main window is not a CFrameWnd, so callers test the
// result.
CFrameWnd* MainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CFrameWnd*>(app->GetMainWnd()) : nullptr;
}

QString ButtonText(unsigned offset)
{
    return DecodeText(AfxLoadString(AFX_IDS_PREVIEW_FIRST + offset));
}

}  // namespace

// The pages: zoomed out the pages shown fit the window and the vertical
// scroll bar steps through the pages; zoomed in one page is shown and the
// scroll bars move over it.
class PreviewCanvas : public QAbstractScrollArea {
public:
    explicit PreviewCanvas(PrintPreview& preview) : m_preview(preview)
    {
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            // Zoomed out, the bar's value is the page number less one. m_bUpdating marks value
            // changes that UpdateScrollBars makes itself: coming from a zoomed page the old value
            // is a pixel offset, and clamping it to the page range must not be taken for a jump to
            // another page.
            if (m_preview.m_nZoom == 0 && !m_bUpdating)
                m_preview.GoTo(static_cast<std::uint32_t>(value) + 1);
            viewport()->update();
        });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    }

    // The whole sheet with its margins, in printer pixels; the view draws only in the smaller
    // printable area.
    QSizeF PaperSize() const { return m_preview.GetPrinter().paperRect(QPrinter::DevicePixel).size(); }
    // Screen pixels per printer pixel at `zoom`.
    double Scale(int zoom) const
    {
        // A sheet of 5000 by 7000 pixels at 600 dpi in a viewport of 1024 by 724 allows 1000/5000
        // = 0.2 across and 700/7000 = 0.1 down, so it fits at 0.1. At 96 screen dpi full size is
        // 96/600 = 0.16 and the middle level 0.13. The floor of 0.01 keeps the scale positive when
        // the window is smaller than the gaps, and full size is at least the fit, so zooming in
        // never shrinks the page.
        const QSizeF paper = PaperSize();
        const int shown = zoom == 0 ? m_preview.GetPagesShown() : 1;
        const double fit = std::max(0.01, std::min((viewport()->width() - kGap * (shown + 1)) / (shown * paper.width()),
                                                   (viewport()->height() - 2.0 * kGap) / paper.height()));
        const double full = std::max(fit, logicalDpiX() / static_cast<double>(m_preview.GetPrinter().resolution()));
        const double levels[PrintPreview::kZoomLevels] = {fit, (fit + full) / 2, full};
        return levels[zoom];
    }
    // Where page `index` (0 or 1 of those shown) has its top-left corner.
    QPointF PageOrigin(int index) const
    {
        const double scale = Scale(m_preview.m_nZoom);
        const QSizeF paper = PaperSize() * scale;
        const int shown = m_preview.m_nZoom == 0 ? m_preview.GetPagesShown() : 1;
        // Two pages 200 wide in a viewport of 1024 take 412 with the gap between them, so they
        // start at 306 and 518.
        const double total = shown * paper.width() + (shown - 1) * kGap;
        const double left = std::max<double>(kGap, (viewport()->width() - total) / 2);
        if (m_preview.m_nZoom == 0)
            return {left + index * (paper.width() + kGap), static_cast<double>(kGap)};
        // The last term centres a page narrower than the window; for a wider one `left` is kGap,
        // the term is 0 and only the scroll offset moves the page.
        return {kGap - horizontalScrollBar()->value() + std::max(0.0, left - kGap),
                static_cast<double>(kGap - verticalScrollBar()->value())};
    }
    void UpdateScrollBars()
    {
        m_bUpdating = true;
        const std::uint32_t pages = m_preview.GetPageCount();
        if (m_preview.m_nZoom == 0) {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            const bool stepping = pages > 1 && pages <= kHighestScrollPage;
            setVerticalScrollBarPolicy(stepping ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            verticalScrollBar()->setRange(0, stepping ? static_cast<int>(pages) - 1 : 0);
            verticalScrollBar()->setPageStep(1);
            // Page 1 is value 0. When the bar does not step, its range of 0 to 0 holds it at 0
            // whatever the current page is, and the buttons and keys still move through the pages.
            verticalScrollBar()->setValue(static_cast<int>(m_preview.m_nCurrentPage) - 1);
        } else {
            const QSizeF paper = PaperSize() * Scale(m_preview.m_nZoom);
            setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // The range leaves one gap on either side: a page 1000 wide in a viewport of 824
            // scrolls from 0 to 200, and at 200 its right edge lies at 812, 12 short of the
            // border.
            horizontalScrollBar()->setRange(
                0, std::max(0, static_cast<int>(paper.width()) + 2 * kGap - viewport()->width()));
            verticalScrollBar()->setRange(
                0, std::max(0, static_cast<int>(paper.height()) + 2 * kGap - viewport()->height()));
            horizontalScrollBar()->setPageStep(viewport()->width());
            verticalScrollBar()->setPageStep(viewport()->height());
        }
        m_bUpdating = false;
        viewport()->update();
    }
    // Scrolls so that the fraction `at` of the page is in the middle.
    void CentreOn(QPointF at)
    {
        // Works on the ranges of the current zoom level, so UpdateScrollBars has to run first.
        // With a page 1000 wide and a viewport of 824, the fraction 0.5 gives 500 + 12 - 412 =
        // 100, the middle of the range 0 to 200. QScrollBar clamps values outside the range, so a
        // point near the edge of the page ends up off centre.
        const QSizeF paper = PaperSize() * Scale(m_preview.m_nZoom);
        horizontalScrollBar()->setValue(static_cast<int>(at.x() * paper.width() + kGap - viewport()->width() / 2.0));
        verticalScrollBar()->setValue(static_cast<int>(at.y() * paper.height() + kGap - viewport()->height() / 2.0));
    }
    // The page shown at `point` (0 or 1) and the fraction of it there; -1 for none.
    int PageAt(QPointF point, QPointF& fraction) const
    {
        const QSizeF paper = PaperSize() * Scale(m_preview.m_nZoom);
        const int shown = m_preview.m_nZoom == 0 ? m_preview.GetPagesShown() : 1;
        for (int i = 0; i < shown; ++i) {
            const QRectF page(PageOrigin(i), paper);
            // `fraction` is written only on a hit; a point in the gap between two pages belongs to
            // neither.
            if (page.contains(point)) {
                fraction = {(point.x() - page.left()) / page.width(), (point.y() - page.top()) / page.height()};
                return i;
            }
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        const double scale = Scale(m_preview.m_nZoom);
        QPrinter& printer = m_preview.GetPrinter();
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        const int shown = m_preview.m_nZoom == 0 ? m_preview.GetPagesShown() : 1;
        for (int i = 0; i < shown; ++i) {
            const QPointF origin = PageOrigin(i);
            painter.fillRect(QRectF(origin, PaperSize() * scale), Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(QRectF(origin, PaperSize() * scale));
            painter.save();
            // Moves the origin to the corner of the printable area before scaling, because this
            // offset is already in screen pixels. From here on the view draws in printer pixels
            // with (0, 0) at that corner, as it does in a job.
            painter.translate(origin + printable.topLeft() * scale);
            painter.scale(scale, scale);
            // The clip is in printer pixels and matches the HORZRES and VERTRES that CPrinterDC
            // reports, so drawing cannot run into the margins. The restore below undoes the clip,
            // the transform and the font before the next page.
            painter.setClipRect(QRect(0, 0, printer.width(), printer.height()));
            CPrinterDC dc(&printer);
            dc.AttachPainter(&painter);
            m_preview.DrawPage(dc, m_preview.m_nCurrentPage + static_cast<std::uint32_t>(i));
            painter.restore();
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // The fitting scale and the scroll ranges both depend on the viewport's size, so they are
        // worked out again.
        QAbstractScrollArea::resizeEvent(event);
        UpdateScrollBars();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_preview.OnClick(event->position());
    }

private:
    PrintPreview& m_preview;
    bool m_bUpdating = false;
};

namespace {

// The document window of `view`, or null.
QMdiSubWindow* SubWindowOf(CView& view)
{
    // A view whose parent frame is not an MDI child has no document window to hold a preview, and
    // gets null.
    auto* child = dynamic_cast<CMDIChildWnd*>(view.GetParentFrame());
    return child ? child->GetSubWindow() : nullptr;
}

}  // namespace

void ClosePrintPreviewOf(CView& view)
{
    if (QMdiSubWindow* subWindow = SubWindowOf(view))
        if (PrintPreview* preview = PrintPreview::Of(subWindow))
            preview->Close();
}

void OpenPrintPreview(CView& view)
{
    QMdiSubWindow* subWindow = SubWindowOf(view);
    if (subWindow && PrintPreview::Of(subWindow))
        return;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = true;
    // The window and widget are tested before OnPreparePrinting, which may show a dialog, and
    // m_bPreview is set by then so that the preparation can tell a preview from a print. On
    // failure OnBeginPrinting has not run, so no OnEndPrinting is owed.
    if (!subWindow || !view.GetWidget() || !view.OnPreparePrinting(info.get())) {
        AfxMessageBox(AfxLoadString(AFX_IDP_COMMAND_FAILURE));
        return;
    }
    // This context has no painter, so it serves for measuring, and it ends with this function: a
    // view must not keep its address.
    CPrinterDC dc(info->m_pPrinter);
    view.OnBeginPrinting(&dc, info.get());
    // No pointer is kept here: the document window becomes the preview's parent, and Close
    // arranges the deletion.
    new PrintPreview(view, std::move(info), subWindow);
}

PrintPreview::PrintPreview(CView& view, std::unique_ptr<CPrintInfo> info, QMdiSubWindow* subWindow)
    : m_viewWidget(view.GetWidget()), m_pView(&view), m_info(std::move(info)), m_pSubWindow(subWindow)
{
    setObjectName(QStringLiteral("PrintPreview"));
    m_nPages = std::clamp(m_info->m_nNumPreviewPages, 1u, 2u);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout in place, since it adds its bar to layout(); the canvas added afterwards
    // lands below the bar.
    MakeToolbar();
    m_pCanvas = new PreviewCanvas(*this);
    layout->addWidget(m_pCanvas, 1);

    // The view waits hidden inside the preview until it closes.
    subWindow->setWidget(nullptr);
    // Becoming a child ties the widget's life to the preview's, until Close hands it back to the
    // document window.
    m_viewWidget->setParent(this);
    m_viewWidget->hide();
    subWindow->setWidget(this);

    // These shortcuts act only while the focus is within the preview, which is why the canvas
    // takes the focus below.
    const struct {
        Qt::Key key;
        void (PrintPreview::*command)();
    } keys[] = {{Qt::Key_PageDown, &PrintPreview::NextPage},
                {Qt::Key_PageUp, &PrintPreview::PrevPage},
                {Qt::Key_Escape, &PrintPreview::Close}};
    for (const auto& [key, command] : keys)
        connect(new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
                &QShortcut::activated, this, command);
    show();
    m_pCanvas->setFocus();
    Refresh();
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::MakeToolbar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // The numbers are offsets into the preview strings. Offset 4 has no row because Refresh swaps
    // it with 3 on the kNumPage button. ZoomIn takes an argument and so does not fit the command
    // type; its null entry selects the lambda below.
    const struct {
        Button button;
        unsigned text;
        void (PrintPreview::*command)();
    } buttons[] = {{kPrint, 0, &PrintPreview::Print},
                   {kNext, 1, &PrintPreview::NextPage},
                   {kPrev, 2, &PrintPreview::PrevPage},
                   {kNumPage, 3, &PrintPreview::ToggleNumPages},
                   {kZoomIn, 5, nullptr},
                   {kZoomOut, 6, &PrintPreview::ZoomOut},
                   {kClose, 7, &PrintPreview::Close}};
    for (const auto& [button, text, command] : buttons) {
        auto* push = new QPushButton(ButtonText(text), bar);
        // Clicking a button leaves the keyboard focus on the canvas.
        push->setFocusPolicy(Qt::NoFocus);
        if (command)
            connect(push, &QPushButton::clicked, this, command);
        else
            connect(push, &QPushButton::clicked, this, [this] { ZoomIn(); });
        row->addWidget(push);
        m_buttons[button] = push;
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

PrintPreview* PrintPreview::Of(const QMdiSubWindow* subWindow)
{
    // The document window normally holds the view's own widget; the cast then gives null.
    return subWindow ? qobject_cast<PrintPreview*>(subWindow->widget()) : nullptr;
}

int PrintPreview::GetPagesShown() const
{
    // Of 5 pages with two side by side, page 4 is shown with page 5, but page 5 is shown alone
    // because 6 is past the end.
    return m_nZoom == 0 && m_nPages == 2 && m_nCurrentPage + 1 <= GetPageCount() ? 2 : 1;
}

QString PrintPreview::GetStatusText() const
{
    // The description holds the one-page format, a newline and the two-page format. Without a
    // second part the first serves for two pages as well.
    const QStringList formats = DecodeText(m_info->m_strPageDesc).split(u'\n');
    CString text;
    if (GetPagesShown() == 2 && formats.size() > 1)
        text.Format(EncodeText(formats[1]).GetString(), m_nCurrentPage, m_nCurrentPage + 1);
    else
        text.Format(EncodeText(formats.value(0)).GetString(), m_nCurrentPage);
    return DecodeText(text);
}

void PrintPreview::GoTo(std::uint32_t page)
{
    // The upper bound is raised to 1 when there are no pages, since std::clamp needs a range that
    // is not reversed.
    m_nCurrentPage = std::clamp<std::uint32_t>(page, 1, std::max<std::uint32_t>(GetPageCount(), 1));
    Refresh();
}

void PrintPreview::NextPage()
{
    // The Page Down key comes here without passing the button, so the button's enabled state is
    // the range check for both. With two pages shown the step is still one page: 1-2 is followed
    // by 2-3.
    if (m_buttons[kNext]->isEnabled())
        GoTo(m_nCurrentPage + 1);
}

void PrintPreview::PrevPage()
{
    // Disabled on page 1, which keeps the unsigned subtraction from reaching 0.
    if (m_buttons[kPrev]->isEnabled())
        GoTo(m_nCurrentPage - 1);
}

void PrintPreview::ToggleNumPages()
{
    if (!m_buttons[kNumPage]->isEnabled())
        return;
    m_nPages = m_nPages == 2 ? 1 : 2;
    AfxGetApp()->SetNumPreviewPages(m_nPages);
    Refresh();
}

void PrintPreview::ZoomIn(QPointF at)
{
    if (m_nZoom + 1 >= kZoomLevels)
        return;
    ++m_nZoom;
    // Refresh sets the scroll ranges for the new level, and only then can CentreOn move within
    // them. A null point, as from the toolbar button, means the middle of the page.
    Refresh();
    m_pCanvas->CentreOn(at.isNull() ? QPointF(0.5, 0.5) : at);
}

void PrintPreview::ZoomOut()
{
    if (m_nZoom == 0)
        return;
    --m_nZoom;
    Refresh();
}

void PrintPreview::OnClick(QPointF at)
{
    // Clicks step through the levels 0, 1, 2 and back to 0; at full size it does not matter where
    // the click falls.
    if (m_nZoom + 1 == kZoomLevels) {
        m_nZoom = 0;
        Refresh();
        return;
    }
    QPointF fraction;
    const int index = m_pCanvas->PageAt(at, fraction);
    if (index < 0)
        return;
    // The page clicked becomes the current one: a click on the right-hand page of 4-5 zooms into
    // page 5, which stays current after zooming out.
    m_nCurrentPage += static_cast<std::uint32_t>(index);
    ZoomIn(fraction);
}

void PrintPreview::Print()
{
    // The view has to be back in its window before the print command is posted. The object itself
    // lives on for now, as Close only schedules its deletion.
    Close();
    if (CFrameWnd* frame = MainFrame())
        frame->PostCommand(ID_FILE_PRINT);
}

void PrintPreview::Close()
{
    // The object remains until the event loop deletes it, so a second call can still arrive; it
    // must not run OnEndPrinting again.
    if (m_bClosed)
        return;
    m_bClosed = true;
    // If the view's widget has been destroyed, m_pView is not touched either.
    if (m_viewWidget) {
        CPrinterDC dc(m_info->m_pPrinter);
        m_pView->OnEndPrinting(&dc, m_info.get());
        // Takes the preview out of the window first; it is then without a parent, and the hide
        // below keeps it from standing as a window of its own.
        m_pSubWindow->setWidget(nullptr);
        m_pSubWindow->setWidget(m_viewWidget);
        m_viewWidget->show();
        m_viewWidget->setFocus();
    }
    if (CFrameWnd* frame = MainFrame())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    hide();
    // Close is often run by a signal from the preview's own button or shortcut, so deleting at
    // once would destroy the sender while it is still emitting.
    deleteLater();
}

void PrintPreview::DrawPage(CDC& dc, std::uint32_t page)
{
    // A page outside the range draws nothing, leaving the white sheet the canvas has painted.
    if (!m_viewWidget || page < 1 || page > GetPageCount())
        return;
    m_info->m_nCurPage = page;
    // Set anew for each page, so a view that narrows the rectangle while printing one page does
    // not affect the next.
    m_info->m_rectDraw = {0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    m_pView->OnPrepareDC(&dc, m_info.get());
    m_pView->OnPrint(&dc, m_info.get());
}

void PrintPreview::Refresh()
{
    const std::uint32_t pages = GetPageCount();
    const int shown = GetPagesShown();
    const bool zoomedOut = m_nZoom == 0;
    // Compares the last page on screen with the count: at page 4 of 5 with two shown, 4 + 2 - 1 =
    // 5 is not below 5 and Next is disabled.
    m_buttons[kNext]->setEnabled(m_nCurrentPage + static_cast<std::uint32_t>(shown) - 1 < pages);
    m_buttons[kPrev]->setEnabled(m_nCurrentPage > 1);
    // Follows the chosen setting, not the number of pages on screen, so the caption stays the same
    // when the last page stands alone.
    m_buttons[kNumPage]->setText(ButtonText(m_nPages == 2 ? 4 : 3));
    m_buttons[kNumPage]->setEnabled(zoomedOut && (pages > 1 || shown == 2));
    m_buttons[kZoomIn]->setEnabled(m_nZoom + 1 < kZoomLevels);
    m_buttons[kZoomOut]->setEnabled(!zoomedOut);
    if (CFrameWnd* frame = MainFrame())
        frame->SetMessageText(EncodeText(GetStatusText()));
    m_pCanvas->UpdateScrollBars();
}

}  // namespace spectrel
