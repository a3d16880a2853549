#pragma once
// CScrollView: a view whose document area (the extent) is larger than its
// window and is scrolled by the scroll bars, the mouse wheel and the middle
// button's pan mode, never by keys. Mapping mode MM_TEXT; the device origin
// is minus the scroll position. Steps follow the default rule unless given.
//
// Positions and the extent are 64-bit. When the vertical range passes what a
// 32-bit scroll bar holds, the bar shows a scaled range whose last value is
// the last position (see ScrollBarMapping).

#include "framework/ui/drawing/cdc.h"
#include "framework/ui/models/geometry.h"
#include "framework/ui/models/scroll_arithmetic.h"
#include "view.h"

#include <Qt>

#include <memory>

class QScrollBar;
class QWheelEvent;
class QMouseEvent;
class QResizeEvent;
namespace spectrel {
class PanMode;
}

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    // A step of 0 in `page` or `line` (both axes) takes the default rule.
    void SetScrollSizes(int mapMode, CSize64 total, CSize64 page = {}, CSize64 line = {});
    CSize64 GetTotalSize() const { return m_totalDev; }
    CSize64 GetPageStep() const { return m_pageDev; }
    CSize64 GetLineStep() const { return m_lineDev; }

    CPoint64 GetScrollPosition() const { return m_scrollPos; }
    // The last position per axis in the current window size.
    CSize64 GetScrollRange() const { return m_range; }
    void ScrollToPosition(CPoint64 position);
    bool IsScrollBarShown(Qt::Orientation orientation) const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // What the widget reports.
    void OnScrollBarAction(Qt::Orientation orientation, int action);
    void OnScrollBarValue(Qt::Orientation orientation, int value);
    void OnMouseWheel(QWheelEvent* event);
    void OnMiddleButton(QMouseEvent* event);
    void OnSize();

protected:
    QWidget* CreateViewWidget(QWidget* parentWidget) override;

private:
    void UpdateBars();
    void SyncBar(Qt::Orientation orientation);
    QScrollBar* Bar(Qt::Orientation orientation) const;
    void ScrollBy(std::int64_t dx, std::int64_t dy);

    int m_nMapMode = MM_TEXT;
    CSize64 m_totalDev;
    CSize64 m_pageDev;
    CSize64 m_lineDev;
    CPoint64 m_scrollPos;
    CSize64 m_range;
    CSize64 m_client;
    ScrollBarNeeds m_bars;
    ScrollBarMapping m_vMapping;
    ScrollBarMapping m_hMapping;
    int m_nWheelRemainder = 0;
    std::unique_ptr<spectrel::PanMode> m_pPanMode;
};
