#pragma once
// PostedCalls: calls queued for the event loop on behalf of an owner that
// may be destroyed before they run. A command may destroy the window that
// sent it (Exit, Close), so menus, keys and buttons post their commands and
// the command runs once the sender has finished with its event.
//
// Calls run in the order they were posted. Calls still queued when this
// object is destroyed are dropped. The owner may be destroyed from inside
// one of its own calls: the queue's Qt object then goes by deleteLater.

#include <functional>

class QMenu;

namespace spectrel {

class PostedCalls {
public:
    PostedCalls();
    ~PostedCalls();
    PostedCalls(const PostedCalls&) = delete;
    PostedCalls& operator=(const PostedCalls&) = delete;

    void Post(std::function<void()> call);
    // Posts `call` once `popup` has closed.
    void PostAfterClose(QMenu* popup, std::function<void()> call);

private:
    class Queue;
    Queue* m_pQueue;
};

}  // namespace spectrel
