/*
 * Chooses how a spectrum file is read and runs that reading. A regular file still at offset 0 goes
 * to the range reader with its size and a positional read function; other input streams once
 * through an archive, where a watcher feeds the header scan and the progress callback.
 */
#include "file_reading.h"

#include "plot/header_labels.h"
#include "tools/common/watched_file.h"

#include "framework/base/files/file_system.h"
#include "framework/base/lines/archive.h"
#include "framework/base/lines/positional_read.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads of 64 KiB, as the converter's.
constexpr std::size_t kBufferSize = 64 * 1024;

// The size of the file when it can be read at any offset from its start
// (a regular file not yet read from), else none.
bool IsRegularFromStart(const CFile& file, std::uint64_t& size)
{
    struct stat info {};
    if (file.m_hFile < 0 || ::fstat(file.m_hFile, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // A pipe fails this seek with -1, and a file already partly read gives a positive offset; both
    // take the archive path.
    if (::lseek(file.m_hFile, 0, SEEK_CUR) != 0)
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

SpectrumReading ReadThroughArchive(CFile& file, const ReadingRequest& request)
{
    HeaderScan header;
    CWatchedFile watched(file, [&](std::string_view bytes) {
        if (!header.Done())
            header.Take(bytes);
        if (request.progress)
            request.progress(bytes.size());
    });
    CArchive ar(&watched, CArchive::load, kBufferSize);
    SpectrumReading reading = ReadSpectrumLines(ar, request);
    // The labels are complete only now, since the watcher sees bytes as the archive reads them.
    reading.labels = header.Labels();
    return reading;
}

}  // namespace

SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request)
{
    std::uint64_t size = 0;
    if (!IsRegularFromStart(file, size))
        return ReadThroughArchive(file, request);
    RangeRequest ranges;
    // This assignment copies the base part only, so progress is set separately.
    static_cast<SpectrumRequest&>(ranges) = request;
    ranges.progress = request.progress;
    const spectrel::ReadAt read = spectrel::PreadFrom(spectrel::RealFileSystem(), file.m_hFile, file.GetFilePath());
    return ReadSpectrumRanges(read, size, ranges);
}
