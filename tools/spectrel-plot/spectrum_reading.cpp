#include "spectrum_reading.h"

#include "tools/common/watched_file.h"

#include "core/data_lines.h"
#include "framework/base/archive.h"

namespace {

// Reads of 64 KiB, as the converter's.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request)
{
    SpectrumReading reading;
    HeaderScan header;
    CWatchedFile watched(file, [&](std::string_view bytes) {
        if (!header.Done())
            header.Take(bytes);
        if (request.watch)
            request.watch(bytes);
    });
    std::vector<ThinningError> errors;
    for (int every : request.lossIntervals)
        errors.emplace_back(every);
    const auto keepEvery = static_cast<std::uint64_t>(request.keepEvery);

    CArchive ar(&watched, CArchive::load, kBufferSize);
    ForEachDataLine(ar, [&](std::string_view line) {
        const std::uint64_t at = reading.dataLines++;
        SpectrumPoint point;
        const bool read = ReadPoint(line, point);
        if (read) {
            reading.all.Add(point);
            if (at % keepEvery == 0)
                reading.kept.Add(point);
        } else if (!IsBlankLine(line) && reading.unreadable++ == 0) {
            reading.firstUnreadable = at;
        }
        for (ThinningError& error : errors)
            error.Add(at, read ? &point : nullptr);
    });
    reading.labels = header.Labels();
    for (const ThinningError& error : errors)
        reading.losses.push_back(error.Result());
    return reading;
}
