#pragma once
// spectrel::PrintFileOutput: the print file of a job printed to a file.
// The job draws into a temporary file; only when it ends is the output put
// in place of the chosen file, the way a document is saved (SafeSaveFile:
// a temporary beside the target, moved over it), so that an abandoned or
// failed job leaves a file that was there as it was.

#include "framework/base/files/safe_save_file.h"

#include <QString>

namespace spectrel {

// A new empty temporary PDF for a job to draw into, in the system's
// temporary folder; empty when none can be made. The caller removes it.
QString NewDrawingFile();

class PrintFileOutput {
public:
    PrintFileOutput() = default;
    ~PrintFileOutput();  // an output not committed is abandoned
    PrintFileOutput(const PrintFileOutput&) = delete;
    PrintFileOutput& operator=(const PrintFileOutput&) = delete;

    // Makes ready to replace `target`; false when it cannot be written or
    // no drawing file can be made.
    bool Open(const QString& target);
    // The file the job draws into, between Open and the end.
    const QString& DrawingPath() const { return m_strDrawing; }
    // Puts what was drawn in place of the target; false, the target as it
    // was, when that fails.
    bool Commit();
    // Drops the output; the target stays as it was.
    void Abort();

private:
    SafeSaveFile m_target;
    QString m_strDrawing;
};

}  // namespace spectrel
