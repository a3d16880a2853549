#pragma once
// The tool's one pass over a spectrum file: the data lines as the plot
// library reads them, the header's labels from the raw bytes as they are
// read, and each read's bytes for the progress report.

#include "plot/spectrum_reading.h"

#include "framework/base/files/cfile.h"

#include <functional>
#include <string_view>

struct ReadingRequest : SpectrumRequest {
    // Called with the bytes of each read, in order (progress); may be empty.
    std::function<void(std::string_view bytes)> watch;
};

// Reads the open file to its end. File failures are thrown as
// CFileException, memory failures as CMemoryException (a data line longer
// than the memory budget).
SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request);
