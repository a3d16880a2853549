#include "file_reading.h"

#include "plot/header_labels.h"
#include "tools/common/watched_file.h"

#include "framework/base/lines/archive.h"

namespace {

// Reads of 64 KiB, as the converter's.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request)
{
    HeaderScan header;
    CWatchedFile watched(file, [&](std::string_view bytes) {
        if (!header.Done())
            header.Take(bytes);
        if (request.watch)
            request.watch(bytes);
    });
    CArchive ar(&watched, CArchive::load, kBufferSize);
    SpectrumReading reading = ReadSpectrumLines(ar, request);
    reading.labels = header.Labels();
    return reading;
}
