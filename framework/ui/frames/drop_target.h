#pragma once
// Files dropped on a window: an event filter that accepts a drag carrying
// local file URLs and hands the dropped paths over in the order the drag
// lists them. Other drags are refused.

#include "framework/base/cstring.h"

#include <QObject>

#include <functional>
#include <vector>

namespace spectrel {

class DropTarget : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::vector<CString>& paths)>;

    // Filters `widget`'s drag events (and makes it accept drops) while it
    // lives; a child of the widget.
    DropTarget(QWidget* widget, Handler onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_onDrop;
};

}  // namespace spectrel
