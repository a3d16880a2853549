#include "cups_queue.h"

#include <cups/cups.h>

#include <memory>

namespace spectrel {

namespace {

// One attribute of the queue as the CUPS daemon reports it.
QString QueueAttribute(const QString& queue, const char* attribute)
{
    const QByteArray name = queue.toUtf8();
    auto freeDest = [](cups_dest_t* dest) { cupsFreeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr), freeDest);
    if (!dest)
        return {};
    return QString::fromUtf8(cupsGetOption(attribute, dest->num_options, dest->options));
}

}  // namespace

QString QueueDeviceUri(const QString& queue)
{
    return QueueAttribute(queue, "device-uri");
}

}  // namespace spectrel
