/*
 * Shows a spectrum document in a plot window and turns wheel, mouse and key input into changes of
 * the part shown. OnInitialUpdate builds the series and starts the loss scan. A zoom or pan goes
 * through Moved, which drops the traces and asks for new losses, and the next OnDraw traces and
 * paints. Measured losses come back through m_mailbox and are taken only if they still match the
 * range and N. Pointer positions are mapped through m_drawn, the layout of the last picture
 * painted, and m_pictureGeneration must rise with the traces or losses so that the image cache
 * repaints.
 */
#include "plot_view.h"

#include "loss_chart.h"
#include "spectrel_doc.h"

#include "plot/legend_text.h"

#include "framework/ui/drawing/cdc.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/frames/mdi_child_wnd.h"
#include "framework/ui/frames/mdi_frame_wnd.h"
#include "framework/ui/printing/print_info.h"
#include "res/resource_ids.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelDelta = 120;        // one notch
constexpr double kNearestRadius = 24;   // pixels the nearest point may lie off the pointer
constexpr int kLeastChartWindow = 300;  // window height from which the loss chart shows
constexpr std::size_t kShownLineText = 80;

// The widget of a plot view: hands its events to the view.
class PlotViewWidget : public QWidget {
public:
    PlotViewWidget(CPlotView* owner, QWidget* parent) : QWidget(parent), m_pOwner(owner)
    {
        // Strong focus lets a click or Tab bring the keys here. Mouse tracking delivers moves with
        // no button down, which the status bar needs.
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        // Qt no longer erases the background before a paint, so OnDraw has to cover the whole
        // window itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Called by the view's destructor. Events that reach the widget afterwards find no owner and
    // never touch the destroyed view.
    void Detach() { m_pOwner = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnPaint(event);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pOwner)
            m_pOwner->OnResize();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnWheel(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnMousePress(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnMouseMove(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pOwner)
            m_pOwner->OnMouseRelease(event);
    }
    void leaveEvent(QEvent*) override
    {
        if (m_pOwner)
            m_pOwner->OnMouseLeave();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_pOwner || !m_pOwner->OnKey(event))
            QWidget::keyPressEvent(event);
    }

private:
    CPlotView* m_pOwner;
};

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

IMPLEMENT_DYNCREATE(CPlotView, CView)

BEGIN_MESSAGE_MAP(CPlotView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CPlotView::CPlotView() : m_mailbox(std::make_unique<QObject>()) {}

CPlotView::~CPlotView()
{
    // The order matters. The scan's callback posts to m_mailbox, so the scan goes first, and
    // deleting the mailbox then discards calls still queued with this view's pointer. Left to the
    // members' own order, the mailbox, declared last, would go before the scan.
    m_scan.reset();
    m_mailbox.reset();
    if (m_pPlotWidget)
        static_cast<PlotViewWidget*>(m_pPlotWidget)->Detach();
}

CSpectrelDoc* CPlotView::GetDocument() const
{
    return dynamic_cast<CSpectrelDoc*>(m_pDocument);
}

QWidget* CPlotView::CreateViewWidget(QWidget* parentWidget)
{
    auto* widget = new PlotViewWidget(this, parentWidget);
    m_pPlotWidget = widget;
    return widget;
}

void CPlotView::OnInitialUpdate()
{
    const CSpectrelDoc* document = GetDocument();
    // The series is built once; a second call keeps the summary, the scan and the range the user
    // has zoomed to.
    if (document && !m_series) {
        m_series = std::make_unique<PlotSeries>(*document);
        const PointSummary& all = m_series->All();
        if (all.Points() > 0)
            m_navigation.SetData(all.MinX(), all.MaxX(), all.MinY(), all.MaxY());
        // The callback runs on the scan's thread, so it touches no view state and only queues the
        // result for the mailbox's thread, where OnLossMeasured may change members and repaint.
        m_scan = std::make_unique<LossScan>(m_series->Lines(), m_series->All(), [this](LossResult result) {
            QMetaObject::invokeMethod(
                m_mailbox.get(), [this, result = std::move(result)]() mutable { OnLossMeasured(std::move(result)); },
                Qt::QueuedConnection);
        });
        RequestLoss();
    }
    SetStatus(IdleText());
    CView::OnInitialUpdate();
}

void CPlotView::OnUpdate(spectrel::DocumentObserver* sender, long hint, CObject* hintObject)
{
    const CSpectrelDoc* document = GetDocument();
    // Updates also come when N is unchanged. The comparison spares those the walk over the lines,
    // the retrace and the new measurement.
    if (m_series && document && document->m_nKeepEvery != m_series->Every()) {
        m_series->KeepEvery(document->m_nKeepEvery);
        m_traces = {};
        RequestLoss();
    }
    CView::OnUpdate(sender, hint, hintObject);
}

std::string CPlotView::Title() const
{
    const CSpectrelDoc* document = GetDocument();
    if (m_series && !m_series->Labels().title.empty())
        return m_series->Labels().title;
    return document ? std::string(document->GetTitle().GetString()) : std::string();
}

QRectF CPlotView::PictureArea() const
{
    if (!m_pPlotWidget)
        return {};
    const QRectF whole = m_pPlotWidget->rect();
    // The text pane takes one line of text plus 6 pixels. In a window 600 high with a font height
    // of 14, the pane is 20 and the chart starts at 470, which leaves a picture 450 high.
    const double pane = QFontMetricsF(m_pPlotWidget->font()).height() + 6;
    const QRectF chart = ChartArea();
    return QRectF(whole.left(), whole.top() + pane, whole.width(),
                  (chart.isEmpty() ? whole.bottom() : chart.top()) - whole.top() - pane);
}

QRectF CPlotView::ChartArea() const
{
    if (!m_pPlotWidget || m_pPlotWidget->height() < kLeastChartWindow)
        return {};
    const QRectF whole = m_pPlotWidget->rect();
    // The chart takes 22 % of the height within limits: a window of 300 gives 66, raised to 80;
    // one of 500 gives 110; one of 600 gives 132, cut to 130.
    const double height = std::clamp(whole.height() * 0.22, 80.0, 130.0);
    return QRectF(whole.left(), whole.bottom() - height, whole.width(), height);
}

bool CPlotView::EnsureTraces(int columns, const std::function<void()>& meanwhile)
{
    // Traces hold for one x range, one column count and one stride. Callers that change any of
    // these may simply empty m_traces and leave the work to the next paint.
    if (!m_series || m_traces.Fits(m_navigation.X(), columns, m_series->Kept().Stride()))
        return false;
    m_traces = PlotPicture::Trace(*m_series, m_navigation.X(), columns, meanwhile);
    ++m_pictureGeneration;
    double minY = 0;
    double maxY = 0;
    // The y range may follow the new traces, so callers must read m_navigation.Y() only after this
    // method.
    if (m_traces.YExtent(minY, maxY))
        m_navigation.FollowY(minY, maxY);
    return true;
}

void CPlotView::OnDraw(CDC* pDC)
{
    QPainter* painter = pDC->GetPainter();
    if (!painter || !m_pPlotWidget)
        return;
    const QRectF whole = m_pPlotWidget->rect();
    if (const std::string empty = EmptyText(); !empty.empty()) {
        // Emptying the layout makes PlotRect empty, so no pointer position counts as inside a plot
        // that is no longer there.
        m_drawn = {};
        m_picture.Clear();
        painter->fillRect(whole, Qt::white);
        PlotPicture::DrawEmpty(*painter, whole, empty);
        return;
    }
    const QFontMetricsF metrics(painter->font());
    // A new trace means a new picture, drawn straight onto the window: its
    // white goes down while the pool's threads trace.
    const bool traced =
        EnsureTraces(static_cast<int>(std::lround(PlotPicture::PlotArea(PictureArea(), metrics).width())),
                     [painter, &whole] { painter->fillRect(whole, Qt::white); });
    const CSpectrelDoc* document = GetDocument();
    // Built after EnsureTraces, which can change both the y range and the generation. An earlier
    // key would describe the previous picture.
    const PlotImageKey key {
        m_pPlotWidget->size(), m_pPlotWidget->devicePixelRatioF(),    m_navigation.X(), m_navigation.Y(),
        m_pictureGeneration,   document ? document->m_nKeepEvery : 0, Title(),          painter->font()};
    // The white laid down during tracing is on the window's painter only. If the cache hands over
    // another painter, DrawPicture must fill the background itself.
    m_picture.Paint(*painter, key,
                    [this, painter, traced](QPainter& on) { DrawPicture(on, traced && &on == painter); });
    // Drawn over the cached picture and kept out of the key, so moving the drag rectangle needs no
    // new trace or picture.
    if (m_dragFrom) {
        painter->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter->setBrush(QColor(80, 120, 200, 40));
        painter->drawRect(QRectF(*m_dragFrom, m_dragTo).normalized());
    }
}

void CPlotView::DrawPicture(QPainter& painter, bool filled)
{
    const QRectF whole = m_pPlotWidget->rect();
    if (!filled)
        painter.fillRect(whole, Qt::white);
    const QFontMetricsF metrics(painter.font());
    // The layout is recorded only when the picture is really drawn. A repaint from the cache has
    // the same key, so the earlier layout still fits it.
    m_drawn = PlotPicture::Draw(painter, PictureArea(), *m_series, m_navigation.X(), m_navigation.Y(), m_traces, Loss(),
                                Title());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(m_drawn.plot.left(), whole.top() + metrics.ascent() + 3), LossText());
    if (const QRectF chart = ChartArea(); !chart.isEmpty()) {
        const CSpectrelDoc* document = GetDocument();
        LossChart::Draw(painter, chart, Loss(), document ? document->m_nKeepEvery : 0);
    }
}

std::string CPlotView::EmptyText() const
{
    if (m_series && m_series->All().Points() > 0)
        return {};
    const std::uint64_t lines = m_series ? m_series->LineCount() : 0;
    return lines == 0 ? "This document has no data lines to plot."
                      : "None of its " + LinesText(lines) + " is two numbers: nothing to plot.";
}

QString CPlotView::LossText() const
{
    const CSpectrelDoc* document = GetDocument();
    if (!m_series || !document || m_series->All().Points() == 0)
        return {};
    const int every = document->m_nKeepEvery;
    // No result yet, or none for this N, gives the "measuring" text.
    const ThinningLoss* loss = m_loss ? m_loss->For(every) : nullptr;
    if (!loss)
        return QStringLiteral("N = %1: measuring the difference over the part shown ...").arg(every);
    const double range = m_loss->maxY - m_loss->minY;
    // The difference as a percentage of the y range measured: 0.5 over a range of 20 gives 2.5. A
    // flat trace has range 0 and shows 0 instead of dividing by it.
    const auto share = [range](double value) { return range > 0 ? 100 * value / range : 0.0; };
    return QStringLiteral("N = %1: %2 points kept; largest difference %3 (%4 % of range) at %5, RMS %6 (%7 %)")
        .arg(every)
        .arg(loss->kept)
        .arg(Number(loss->largest))
        .arg(share(loss->largest), 0, 'f', 3)
        .arg(QString::number(loss->largestAtX, 'f', 2))
        .arg(Number(loss->rms))
        .arg(share(loss->rms), 0, 'f', 3);
}

QString CPlotView::IdleText() const
{
    if (!m_series)
        return {};
    const std::uint64_t unreadable = m_series->All().Unreadable();
    if (unreadable == 0)
        return QStringLiteral("Ready");
    return QString::fromStdString(LinesText(unreadable)) +
           (unreadable == 1 ? QStringLiteral(" is not two numbers") : QStringLiteral(" are not two numbers"));
}

QPointF CPlotView::Fractions(const QPointF& at) const
{
    const QRectF& plot = PlotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return {};
    // Window y grows downwards, so it is measured up from the bottom. With a plot from x 50, 400
    // wide, and y from 20 to 320, the position (150, 245) gives (0.25, 0.25). Positions outside
    // the plot give values below 0 or above 1, which callers clamp where it matters.
    return {(at.x() - plot.left()) / plot.width(), (plot.bottom() - at.y()) / plot.height()};
}

QString CPlotView::PointerText(const QPointF& at) const
{
    if (!m_series || !PlotRect().contains(at))
        return IdleText();
    const QPointF fraction = Fractions(at);
    const double x = m_navigation.X().At(fraction.x());
    const double y = m_navigation.Y().At(fraction.y());
    QString text = QStringLiteral("x %1, y %2").arg(Number(x), Number(y));
    // The range divided by the plot's size is the data units per pixel on each axis, so the search
    // radius stays a distance on the screen at any zoom. The contains test above has already ruled
    // out a plot of zero size.
    const NearestPoint nearest =
        m_series->All().Nearest(x, y, m_navigation.X().Width() / PlotRect().width(),
                                m_navigation.Y().Width() / PlotRect().height(), kNearestRadius);
    if (nearest.found) {
        // The line is a view into the document's text, cut to its first 80 bytes and passed on
        // with its length, as it need not end in a null.
        std::string_view line = m_series->Lines().Line(nearest.line);
        line = line.substr(0, kShownLineText);
        text += QStringLiteral("; nearest: data line %1: %2")
                    .arg(nearest.line + 1)
                    .arg(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed());
    }
    return text;
}

void CPlotView::SetStatus(const QString& text) const
{
    auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    CMDIFrameWnd* main = child ? child->GetMDIFrame() : nullptr;
    // An empty text leaves the message already shown in place.
    if (main && !text.isEmpty())
        main->SetMessageText(CString(text.toStdString().c_str()));
}

void CPlotView::Moved()
{
    m_traces = {};
    RequestLoss();
    Invalidate();
}

void CPlotView::RequestLoss()
{
    const CSpectrelDoc* document = GetDocument();
    if (!m_scan || !document || m_series->All().Points() == 0)
        return;
    const AxisSpan& x = m_navigation.X();
    // The old loss belongs to another range or N. Dropping it puts the pane back to "measuring",
    // and the new generation keeps the cache from showing the old figures.
    m_loss.reset();
    ++m_pictureGeneration;
    // An axis may run downwards, so the ends are put in order: a range from 4000 to 400 is
    // requested as 400 to 4000. OnLossMeasured compares the ends exactly and must order them in
    // the same way.
    m_scan->Start({std::min(x.from, x.to), std::max(x.from, x.to), document->m_nKeepEvery});
}

void CPlotView::OnLossMeasured(LossResult result)
{
    const CSpectrelDoc* document = GetDocument();
    const AxisSpan& x = m_navigation.X();
    // A result for a part no longer shown, or another N, is stale.
    if (!document || result.request.lowX != std::min(x.from, x.to) || result.request.highX != std::max(x.from, x.to) ||
        result.request.every != document->m_nKeepEvery)
        return;
    m_loss = std::move(result);
    ++m_pictureGeneration;
    Invalidate();
}

void CPlotView::OnResize()
{
    // Only the column count may have changed. The x range is the same, so the losses stay valid
    // and are not measured again.
    m_traces = {};
}

void CPlotView::OnWheel(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A wheel turned with a modifier key held can arrive as a horizontal turn on some platforms,
    // so x stands in when y is zero.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0 || !m_series)
        return;
    // One notch forward (120) gives 0.8 and one back gives 1.25, so the two cancel out. Finer
    // devices send parts of a notch: 60 gives about 0.89.
    const double factor = std::pow(kWheelZoom, static_cast<double>(delta) / kWheelDelta);
    const QPointF fraction = Fractions(event->position());
    if (event->modifiers() & Qt::ShiftModifier)
        m_navigation.ZoomY(std::clamp(fraction.y(), 0.0, 1.0), factor);
    else
        m_navigation.ZoomX(std::clamp(fraction.x(), 0.0, 1.0), factor);
    event->accept();
    Moved();
}

void CPlotView::OnMousePress(QMouseEvent* event)
{
    if (!m_series)
        return;
    if (event->button() == Qt::RightButton) {
        m_navigation.ShowAll();
        Moved();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The chart is asked first, so a click on one of its intervals never starts a drag.
    if (const int every = LossChart::EveryAt(ChartArea(), event->position()); every > 0) {
        if (CSpectrelDoc* document = GetDocument()) {
            // As Preferences sets it: Save keeps every N-th line from now on.
            document->m_nKeepEvery = every;
            // A null sender leaves no view out, so this view also gets OnUpdate and takes up the
            // new N there.
            document->UpdateAllViews(nullptr, 0, nullptr);
        }
        return;
    }
    if (PlotRect().contains(event->position())) {
        m_dragFrom = event->position();
        m_dragTo = event->position();
    }
}

void CPlotView::OnMouseMove(QMouseEvent* event)
{
    if (m_dragFrom) {
        m_dragTo = event->position();
        Invalidate();
    }
    SetStatus(PointerText(event->position()));
}

void CPlotView::OnMouseRelease(QMouseEvent* event)
{
    if (!m_dragFrom || event->button() != Qt::LeftButton)
        return;
    const QPointF from = *m_dragFrom;
    const QPointF to = event->position();
    // Ends the drag before anything repaints, so the next paint has no rectangle; the start was
    // copied above for this reason.
    m_dragFrom.reset();
    const QPointF a = Fractions(from);
    const QPointF b = Fractions(to);
    // Both sides must reach 4 pixels, so a click or a thin sliver does not zoom: a drag 200 wide
    // and 3 high only clears its rectangle. Ends outside the plot are pulled to its edge.
    if (std::abs(to.x() - from.x()) >= kLeastDrag && std::abs(to.y() - from.y()) >= kLeastDrag &&
        m_navigation.ZoomTo(std::clamp(a.x(), 0.0, 1.0), std::clamp(a.y(), 0.0, 1.0), std::clamp(b.x(), 0.0, 1.0),
                            std::clamp(b.y(), 0.0, 1.0), 0)) {
        Moved();
        return;
    }
    Invalidate();
}

void CPlotView::OnMouseLeave()
{
    SetStatus(IdleText());
}

bool CPlotView::OnKey(QKeyEvent* event)
{
    // Ctrl and Alt combinations are left to shortcuts. On false the widget passes the key to
    // QWidget.
    if (!m_series || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Home: m_navigation.ShowAll(); break;
    case Qt::Key_Left: m_navigation.PanX(-kKeyPan); break;
    case Qt::Key_Right: m_navigation.PanX(kKeyPan); break;
    case Qt::Key_Up: m_navigation.PanY(kKeyPan); break;
    case Qt::Key_Down: m_navigation.PanY(-kKeyPan); break;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so equals zooms in without Shift.
    case Qt::Key_Equal: m_navigation.ZoomX(0.5, kKeyZoom); break;
    case Qt::Key_Minus: m_navigation.ZoomX(0.5, 1 / kKeyZoom); break;
    default: return false;
    }
    event->accept();
    Moved();
    return true;
}

bool CPlotView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CPlotView::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
}

void CPlotView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* painter = pDC->GetPainter();
    if (!painter || !m_series)
        return;
    const CRect64& page = pInfo->m_rectDraw;
    const QRectF area(static_cast<double>(page.left), static_cast<double>(page.top),
                      static_cast<double>(page.right - page.left), static_cast<double>(page.bottom - page.top));
    if (const std::string empty = EmptyText(); !empty.empty()) {
        PlotPicture::DrawEmpty(*painter, area, empty);
        return;
    }
    // Font metrics are taken for the printing device, whose resolution differs from the screen's.
    const QRectF plot = PlotPicture::PlotArea(area, QFontMetricsF(painter->font(), painter->device()));
    // The page has its own column count, so it gets local traces. m_traces and m_drawn keep
    // describing the window, which the pointer code relies on during and after printing.
    const PlotTraces traces =
        PlotPicture::Trace(*m_series, m_navigation.X(), std::max(1, static_cast<int>(std::lround(plot.width()))));
    PlotPicture::Draw(*painter, area, *m_series, m_navigation.X(), m_navigation.Y(), traces, Loss(), Title());
}
