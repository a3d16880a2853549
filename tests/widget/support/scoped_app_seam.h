#pragma once
// Puts a test's file system or memory budget under the documents the
// application opens and saves for the object's life, then the one it
// replaced, so that a failing assertion leaves nothing installed. The
// installed object must outlive this, and this the application.

#include "framework/ui/application/win_app.h"

namespace spectrel {

template <typename Seam, Seam& (CWinApp::*Install)(Seam&)>
class ScopedAppSeam {
public:
    ScopedAppSeam(CWinApp& app, Seam& seam) : m_app(app), m_previous((app.*Install)(seam)) {}
    ~ScopedAppSeam() { (m_app.*Install)(m_previous); }
    ScopedAppSeam(const ScopedAppSeam&) = delete;
    ScopedAppSeam& operator=(const ScopedAppSeam&) = delete;

private:
    CWinApp& m_app;
    Seam& m_previous;
};

using ScopedFileSystem = ScopedAppSeam<FileSystem, &CWinApp::SetFileSystem>;
using ScopedMemoryBudget = ScopedAppSeam<MemoryBudget, &CWinApp::SetMemoryBudget>;

}  // namespace spectrel
