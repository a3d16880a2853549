/*
 * Forwards reads to an inner file, then shows the watcher what arrived.
 */
#include "watched_file.h"

#include <utility>

CWatchedFile::CWatchedFile(CFile& inner, Watch watch) : m_inner(inner), m_watch(std::move(watch))
{
    m_strFileName = inner.GetFilePath();
    m_bRegular = inner.IsRegular();
}

std::size_t CWatchedFile::Read(void* buffer, std::size_t count)
{
    const std::size_t n = m_inner.Read(buffer, count);
    // The view covers the n bytes read, not count; a Read that throws skips the watcher.
    m_watch(std::string_view(static_cast<const char*>(buffer), n));
    return n;
}

std::uint64_t ReportedLength(const CFile& file)
{
    return file.IsRegular() ? file.GetLength() : 0;
}
