#pragma once
// The one pass over a spectrum file that everything the tool shows comes
// from: the data lines by the document's rule (core), each read as a point;
// the whole series and its every-N-th points as sketches; the losses of
// thinning; the header's labels. Memory stays bounded whatever the size.

#include "header_labels.h"
#include "series_sketch.h"
#include "thinning_error.h"

#include "framework/base/files/cfile.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct SpectrumReading {
    HeaderLabels labels;
    std::uint64_t dataLines = 0;
    std::uint64_t unreadable = 0;       // non-blank data lines that are no point
    std::uint64_t firstUnreadable = 0;  // the first one's position (from 0)
    SeriesSketch all;
    SeriesSketch kept;                 // data lines 0, N, 2N, ... that read as points
    std::vector<ThinningLoss> losses;  // one per interval asked for
};

struct ReadingRequest {
    int keepEvery = 16;
    std::vector<int> lossIntervals;  // the intervals to measure losses for
    // Called with the bytes of each read, in order (progress); may be empty.
    std::function<void(std::string_view bytes)> watch;
};

// Reads the open file to its end. File failures are thrown as
// CFileException, memory failures as CMemoryException (a data line longer
// than the memory budget).
SpectrumReading ReadSpectrum(CFile& file, const ReadingRequest& request);
