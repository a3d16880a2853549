#pragma once
// The one pass over a spectrum's data lines that a plot and its loss table
// come from: each line read as a point; the whole series and its every-N-th
// points as sketches; the losses of thinning. Memory stays bounded whatever
// the size. The labels are the caller's (a header scan of the raw bytes).

#include "header_labels.h"
#include "series_sketch.h"
#include "thinning_error.h"

#include "framework/base/lines/archive.h"
#include "framework/base/lines/positional_read.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <functional>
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

struct SpectrumRequest {
    int keepEvery = 16;
    std::vector<int> lossIntervals;  // the intervals to measure losses for
    // Where the lines handed in start, and the x range the losses cover
    // (thinning_error.h); the whole series by default.
    LossWindow window;
};

// The same reading over data lines handed in one by one, in order (from
// lines already in memory): parsing threads start once the lines fill a
// batch, so that a few lines start none.
class SpectrumLineReader {
public:
    explicit SpectrumLineReader(const SpectrumRequest& request);
    ~SpectrumLineReader();
    SpectrumLineReader(const SpectrumLineReader&) = delete;
    SpectrumLineReader& operator=(const SpectrumLineReader&) = delete;

    void Add(std::string_view line);
    // Once, after the last line.
    SpectrumReading End();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Reads the data lines of a loading archive (the document's rule, core) to
// its end; `labels` is left empty. File failures are thrown as
// CFileException, memory failures as CMemoryException (a data line longer
// than the memory budget).
SpectrumReading ReadSpectrumLines(CArchive& ar, const SpectrumRequest& request);

struct RangeRequest : SpectrumRequest {
    // The bytes of data each parsing thread takes at a time.
    std::uint64_t rangeBytes = 256 * 1024;
    // Called with the count of bytes read, in order, on any one thread at a
    // time; may be empty.
    std::function<void(std::uint64_t bytes)> progress;
};

// The same reading from a file of `size` bytes that `read` reaches at any
// offset, labels included: the data lines cut into byte ranges at line
// starts, each range read and parsed in place on a thread of its own, the
// results taken in file order. File failures are thrown as CFileException;
// a file that shrinks meanwhile reads as far as it then reaches.
SpectrumReading ReadSpectrumRanges(const spectrel::ReadAt& read, std::uint64_t size, const RangeRequest& request);
