#pragma once
// CPlotView: a CSpectrelDoc's data lines drawn as a spectrum (PlotPicture),
// in a document window of its own (Window > New Plot Window). The every-
// N-th trace follows the document's N: Preferences, or a click on the loss
// chart, redraws it at once. A slim pane above the plot gives the loss of
// the current N over the part shown, the chart below it the loss of every
// N from 1 to 64, both measured off the UI thread (LossScan).
//
// Navigation: the wheel zooms x around the pointer, Shift+wheel y; a left
// drag zooms into its rectangle; the right button or Home shows all; the
// arrow keys pan, + and - zoom x about the middle. The status bar shows x
// and y under the pointer and the nearest data point (its line number and
// text), else how many lines are not two numbers.
//
// Printing: the plot on one page, fitted to the printable area, through
// the framework's print loop as the data view prints.

#include "loss_scan.h"
#include "plot_image_cache.h"
#include "plot_picture.h"
#include "plot_series.h"

#include "plot/plot_navigation.h"

#include "framework/ui/frames/view.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CSpectrelDoc;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

class CPlotView : public CView {
    DECLARE_DYNCREATE(CPlotView)
protected:
    CPlotView();

public:
    ~CPlotView() override;

    CSpectrelDoc* GetDocument() const;

    void OnInitialUpdate() override;
    // The document's N may have changed: the kept trace and the losses again.
    void OnUpdate(spectrel::DocumentObserver* sender, long hint, CObject* hintObject) override;
    void OnDraw(CDC* pDC) override;

    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // The widget's events.
    void OnWheel(QWheelEvent* event);
    void OnMousePress(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseRelease(QMouseEvent* event);
    void OnMouseLeave();
    // False for a key the plot does not take.
    bool OnKey(QKeyEvent* event);
    void OnResize();

    // What is shown, for the window's own checks and the tests.
    const PlotNavigation& Navigation() const { return m_navigation; }
    const PlotSeries* Series() const { return m_series.get(); }
    const PlotDrawn& Drawn() const { return m_drawn; }
    const LossResult* Loss() const { return m_loss ? &*m_loss : nullptr; }
    // What the window says instead of a plot when there is nothing to
    // draw, else empty.
    std::string EmptyText() const;
    // The text of the slim pane above the plot.
    QString LossText() const;
    // The status bar's text with the pointer off the plot.
    QString IdleText() const;
    // The status bar's text for the pointer at `at` (widget pixels).
    QString PointerText(const QPointF& at) const;

    // The parts of the window.
    QRectF PictureArea() const;
    QRectF ChartArea() const;

    static constexpr double kWheelZoom = 0.8;  // per notch
    static constexpr double kKeyZoom = 0.8;
    static constexpr double kKeyPan = 0.1;
    static constexpr int kLeastDrag = 4;  // pixels

protected:
    QWidget* CreateViewWidget(QWidget* parentWidget) override;

private:
    // After the part shown changed: the traces and the losses again.
    void Moved();
    void RequestLoss();
    void OnLossMeasured(LossResult result);
    void SetStatus(const QString& text) const;
    // The plot area of the window, as last drawn.
    const QRectF& PlotRect() const { return m_drawn.plot; }
    // A window position as fractions of the plot area (0 at the left and the bottom).
    QPointF Fractions(const QPointF& at) const;
    // Traces the part shown anew when it is not traced yet over `columns`,
    // running `meanwhile` (may be empty) while the pool's threads trace;
    // answers whether it did.
    bool EnsureTraces(int columns, const std::function<void()>& meanwhile = {});
    // The picture without the drag rectangle, as the image cache keeps it;
    // `filled`: the painter's whole window is white already.
    void DrawPicture(QPainter& painter, bool filled = false);
    std::string Title() const;

    std::unique_ptr<PlotSeries> m_series;
    std::unique_ptr<LossScan> m_scan;
    PlotNavigation m_navigation;
    PlotTraces m_traces;
    PlotDrawn m_drawn;
    PlotImageCache m_picture;
    // Counts up whenever the traces or the losses the picture shows change.
    std::uint64_t m_pictureGeneration = 0;
    std::optional<LossResult> m_loss;
    std::optional<QPointF> m_dragFrom;
    QPointF m_dragTo;
    QWidget* m_pPlotWidget = nullptr;
    // Receives the losses measured on the scan's thread, on the UI thread;
    // what is still on its way when the view goes is dropped with it.
    std::unique_ptr<QObject> m_mailbox;

    DECLARE_MESSAGE_MAP()
};
