#pragma once
// What CUPS tells of a queue that Qt Print Support does not: its device
// URI, the port of the printer. (Its make and model, the driver, Qt tells.)

#include <QString>

namespace spectrel {

// The device URI of CUPS queue `queue` ("file:///...", "ipp://..."); empty
// when CUPS has no such queue or does not say.
QString QueueDeviceUri(const QString& queue);

}  // namespace spectrel
