#include "support/test_queue.h"

#include <cups/cups.h>

QStringList QueueTest::Jobs(const QString& queue, bool all)
{
    // Asked of the daemon directly: a program run for it (lpstat by QProcess)
    // would hide later threads from ThreadSanitizer.
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0,
                                   all ? CUPS_WHICHJOBS_ALL : CUPS_WHICHJOBS_ACTIVE);
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QString::number(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return ids;
}
