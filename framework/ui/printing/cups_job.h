#pragma once
// The hand-over of a finished print file to a CUPS queue, made to run off
// the user-interface thread: it can block for up to a minute on a slow or
// distant queue.

#include <QString>

#include <atomic>
#include <functional>

namespace spectrel {

// A finished job: the PDF `file` for queue `queue`, titled `title`, with
// the printer settings that the queue applies.
struct QueueJob {
    QString queue;
    QString title;
    QString file;
    int copies = 1;
    bool collate = false;
    QString sides;  // the IPP "sides" value; empty: the queue's default
};

// Answers true when the queue holds the whole job. Whenever it answers
// false, no job of it is left on the queue: one that was created is
// cancelled, one being sent is cut off and cancelled. `cancel` is read
// between the steps and between the blocks sent; it turns true only once,
// with a notify, so a hand-over that has nothing to do but wait for it may
// block in `cancel.wait(false)`.
using QueueHandOver = std::function<bool(const QueueJob& job, const std::atomic<bool>& cancel)>;

// The hand-over through libcups, on a connection of its own (safe on any thread).
bool SubmitToCups(const QueueJob& job, const std::atomic<bool>& cancel);

}  // namespace spectrel
