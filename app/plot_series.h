#pragma once
// PlotSeries: what a plot window draws of a spectrum document, apart from
// the window: its data lines as points summed up for drawing (all of them,
// and the kept ones of the document's interval N, summed up again when N
// changes), the count of lines that are not two numbers, and the axis
// labels from the file's header (the document keeps no header, so its
// file's head is read again, as the plot tool reads it).

#include "plot/header_labels.h"
#include "plot/point_summary.h"

#include "framework/base/cstringarray.h"
#include "framework/base/lines/worker_pool.h"

#include <cstdint>
#include <memory>
#include <string>

class CSpectrelDoc;

// A document's data lines as a summary reads them.
class DocumentLines : public SeriesLines {
public:
    explicit DocumentLines(const CStringArray& lines) : m_lines(lines) {}
    std::uint64_t Count() const override;
    std::string_view Line(std::uint64_t index) const override;
    void Walk(std::uint64_t first, std::uint64_t end, std::uint64_t stride, LineVisitor& visitor) const override;

private:
    const CStringArray& m_lines;
};

class PlotSeries {
public:
    // Sums up all of `document`'s lines (which must stay unchanged while
    // this lives) and the kept ones of its interval.
    explicit PlotSeries(const CSpectrelDoc& document);

    const PointSummary& All() const { return m_all; }
    // With every line kept, the whole summary serves for both.
    const PointSummary& Kept() const { return m_every == 1 ? m_all : m_kept; }
    const DocumentLines& Lines() const { return m_lines; }
    std::uint64_t LineCount() const { return m_lines.Count(); }
    // The kept lines again when the interval is no longer `every`.
    void KeepEvery(int every);
    int Every() const { return m_every; }

    const HeaderLabels& Labels() const { return m_labels; }
    std::string XLabel() const;
    std::string YLabel() const;

    // The threads that share a trace, started with the series.
    spectrel::WorkerPool& Pool() const { return *m_pool; }

    // The summaries' memory.
    std::size_t MemoryBytes() const { return m_all.MemoryBytes() + (m_every == 1 ? 0 : m_kept.MemoryBytes()); }

private:
    DocumentLines m_lines;
    PointSummary m_all;
    PointSummary m_kept;  // unused while every line is kept
    int m_every = 1;
    HeaderLabels m_labels;
    std::unique_ptr<spectrel::WorkerPool> m_pool;
};

// The threads a summary is built on.
unsigned SummaryThreads();
// The labels in the header of the file at `path`; empty ones when it
// cannot be read.
HeaderLabels ReadHeaderLabels(const std::string& path);
