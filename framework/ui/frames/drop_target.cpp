/*
 * Filters a widget's drag events: a drag with at least one local file is accepted, and on the drop
 * its paths go to the handler. LocalPaths makes the choice at every stage, so the drop is judged
 * by the same test as the drag before it.
 */
#include "drop_target.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace spectrel {

namespace {

std::vector<CString> LocalPaths(const QMimeData* data)
{
    std::vector<CString> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) {
            // Encoded as the file system's own name bytes, not as display text.
            const QByteArray path = QFile::encodeName(url.toLocalFile());
            paths.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
        }
    return paths;
}

}  // namespace

DropTarget::DropTarget(QWidget* widget, Handler onDrop) : QObject(widget), m_onDrop(std::move(onDrop))
{
    // Without this Qt offers the widget no drags, and the filter would have nothing to see.
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (LocalPaths(drag->mimeData()).empty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // True ends the event here, so the widget's own handling cannot change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<CString> paths = LocalPaths(drop->mimeData());
        if (paths.empty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        m_onDrop(paths);
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace spectrel
