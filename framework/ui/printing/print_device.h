#pragma once
// spectrel::PrintDevice: the device of one print job. The printing loop
// measures and draws through GetDC() and drives the job: StartDoc once,
// StartPage/EndPage for each page, then EndDoc, or AbortDoc to discard
// what was printed. A context measures before StartDoc (the begin-printing
// step runs first); it draws only between StartDoc and the end.

#include "framework/base/cstring.h"

#include <functional>

class CDC;

namespace spectrel {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    virtual CDC& GetDC() = 0;
    // Starts the job named `jobName`, into `outputFile` when not empty.
    virtual bool StartDoc(const CString& jobName, const CString& outputFile) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Hands the job to the printer or the file; false when it did not get
    // there whole, and then none of it is left. While the hand-over takes,
    // input is processed and `cancelled` asked: true abandons the job.
    virtual bool EndDoc(const std::function<bool()>& cancelled) = 0;
    // Discards the job: nothing reaches the printer, no file is left.
    virtual void AbortDoc() = 0;
};

}  // namespace spectrel
