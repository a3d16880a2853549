#pragma once
// The tool's one pass over a spectrum file: the data lines as the plot
// library reads them, the header's labels from the raw bytes, and the count
// of bytes read for the progress report. A regular file is read in byte
// ranges on parallel threads; any other input (a pipe) through an archive.

#include "plot/spectrum_reading.h"

#include "framework/base/files/cfile.h"

#include <cstdint>
#include <functional>

struct ReadingRequest : SpectrumRequest {
    // Called with the count of bytes read, in order (progress); may be
    // empty.
    std::function<void(std::uint64_t bytes)> progress;
};

// Reads the open file to its end. File failures are thrown as
// CFileException, memory failures as CMemoryException (a data line longer
// than the memory budget).
SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request);
