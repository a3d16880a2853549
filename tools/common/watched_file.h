#pragma once
// CWatchedFile: reads through another open file and hands each read's bytes
// to a watcher (a progress report, a scan of the header), so that an
// archive over it is watched without knowing. Failures name the inner file,
// as reading it directly does.

#include "framework/base/files/cfile.h"

#include <functional>
#include <string_view>

class CWatchedFile : public CFile {
public:
    using Watch = std::function<void(std::string_view bytes)>;

    // `inner` must outlive this.
    CWatchedFile(CFile& inner, Watch watch);

    std::size_t Read(void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_inner.GetLength(); }

private:
    CFile& m_inner;
    Watch m_watch;
};

// The length to report for an input: its size when it is a regular file,
// else 0 (not known).
std::uint64_t ReportedLength(const CFile& file);
