#include "cups_job.h"

#include <QFile>

#include <cups/cups.h>

#include <memory>

namespace spectrel {

namespace {

constexpr int kConnectTimeoutMs = 30000;
constexpr qint64 kBlockSize = 64 * 1024;

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

Connection Connect()
{
    return Connection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
}

// The job's options as libcups takes them; freed with the holder.
class JobOptions {
public:
    explicit JobOptions(const QueueJob& job)
    {
        Add("copies", QByteArray::number(job.copies));
        if (job.collate)
            Add("collate", "true");
        if (!job.sides.isEmpty())
            Add("sides", job.sides.toUtf8());
    }
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int Count() const { return m_count; }
    cups_option_t* Options() const { return m_options; }

private:
    void Add(const char* name, const QByteArray& value)
    {
        m_count = cupsAddOption(name, value.constData(), m_count, &m_options);
    }
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

// Sends the file as the job's one document; false when cut off by
// `cancel` or failed.
bool SendDocument(http_t* http, const QueueJob& job, int id, const std::atomic<bool>& cancel)
{
    QFile file(job.file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray queue = job.queue.toUtf8();
    const QByteArray title = job.title.toUtf8();
    if (cupsStartDocument(http, queue.constData(), id, title.constData(), "application/pdf", 1) != HTTP_STATUS_CONTINUE)
        return false;
    while (!file.atEnd()) {
        // Cut off mid-document: the caller closes the connection, which
        // makes the daemon drop what it got.
        if (cancel.load())
            return false;
        const QByteArray block = file.read(kBlockSize);
        if (block.isEmpty() ||
            cupsWriteRequestData(http, block.constData(), static_cast<size_t>(block.size())) != HTTP_STATUS_CONTINUE)
            return false;
    }
    return cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK;
}

// Cancels job `id` on a fresh connection (the sending one may be cut off).
void CancelJob(const QueueJob& job, int id)
{
    const Connection http = Connect();
    if (http)
        cupsCancelJob2(http.get(), job.queue.toUtf8().constData(), id, 0);
}

}  // namespace

bool SubmitToCups(const QueueJob& job, const std::atomic<bool>& cancel)
{
    Connection http = Connect();
    if (!http || cancel.load())
        return false;
    const JobOptions options(job);
    const int id = cupsCreateJob(http.get(), job.queue.toUtf8().constData(), job.title.toUtf8().constData(),
                                 options.Count(), options.Options());
    if (id <= 0)
        return false;
    // A Cancel that comes as the last block goes still discards the job.
    const bool sent = !cancel.load() && SendDocument(http.get(), job, id, cancel) && !cancel.load();
    http.reset();
    if (!sent)
        CancelJob(job, id);
    return sent;
}

}  // namespace spectrel
