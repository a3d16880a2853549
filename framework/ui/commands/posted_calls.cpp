#include "posted_calls.h"

#include <QMenu>
#include <QMetaObject>
#include <QObject>

namespace spectrel {

// The object the calls are queued on; it outlives its owner until the
// event loop has delivered whatever was queued, which is then dropped.
class PostedCalls::Queue : public QObject {
public:
    bool m_bOwnerAlive = true;
};

PostedCalls::PostedCalls() : m_pQueue(new Queue) {}

PostedCalls::~PostedCalls()
{
    m_pQueue->m_bOwnerAlive = false;
    m_pQueue->deleteLater();
}

void PostedCalls::Post(std::function<void()> call)
{
    Queue* queue = m_pQueue;
    QMetaObject::invokeMethod(
        queue,
        [queue, call = std::move(call)] {
            if (queue->m_bOwnerAlive)
                call();
        },
        Qt::QueuedConnection);
}

void PostedCalls::PostAfterClose(QMenu* popup, std::function<void()> call)
{
    Queue* queue = m_pQueue;
    QObject::connect(
        popup, &QMenu::aboutToHide, queue,
        [this, queue, call = std::move(call)] {
            if (queue->m_bOwnerAlive)
                Post(call);
        },
        Qt::SingleShotConnection);
}

}  // namespace spectrel
