#pragma once
// The middle button's pan mode: an anchor mark at the pointer; every 50 ms
// the owner is scrolled toward the pointer by a tenth of the pointer's
// distance from the anchor. Any key or mouse button ends it.

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

namespace spectrel {

class PanMode : public QObject {
public:
    using ScrollBy = std::function<void(int dx, int dy)>;

    // `horizontal` and `vertical` say on which axes the owner scrolls.
    PanMode(QWidget* viewport, bool horizontal, bool vertical, ScrollBy scrollBy);
    ~PanMode() override;

    void Start(QPoint anchor);
    void Stop();

    static constexpr int kIntervalMs = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();

    QWidget* m_pViewport;
    bool m_bHorizontal;
    bool m_bVertical;
    ScrollBy m_scrollBy;
    QTimer m_timer;
    QPoint m_anchor;
    QWidget* m_pMark = nullptr;
    bool m_bActive = false;
};

}  // namespace spectrel
