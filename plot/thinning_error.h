#pragma once
// ThinningError: what keeping every N-th data line loses, measured in one
// pass. The kept points are those of data lines 0, N, 2N, ... (the store
// rule) that read as points; between two such neighbours the thinned
// spectrum is the straight line through them (linear in x), and each point
// between is compared with it. Kept points differ by 0. Points before the
// first kept point, after the last one, or next to a kept line that does
// not read as a point lie outside the thinned line and are not compared.
// Memory: the at most N - 1 points since the last kept one.
//
// A window narrows the measure to a stretch of a spectrum (the part a plot
// shows): the lines handed in start at data line `firstLine`, so that the
// kept lines stay those of the whole file, and only points with x in
// [lowX, highX] are counted, kept or compared; the points outside still
// anchor the thinned line. Its counted lines narrow it further, to the
// points of data lines [countFrom, countEnd): a stretch of lines measured
// on its own (loss_chunks.h) reads the kept lines beside it to anchor its
// thinned line, and counts nothing for them.

#include "loss_sum.h"
#include "number_pair.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

struct LossWindow {
    std::uint64_t firstLine = 0;
    double lowX = -std::numeric_limits<double>::infinity();
    double highX = std::numeric_limits<double>::infinity();
    std::uint64_t countFrom = 0;
    std::uint64_t countEnd = std::numeric_limits<std::uint64_t>::max();

    bool Holds(double x) const { return x >= lowX && x <= highX; }
    bool Counts(std::uint64_t line) const { return line >= countFrom && line < countEnd; }
};

class ThinningError {
public:
    explicit ThinningError(int every, const LossWindow& window = {});

    // The next data line (called for every one, in order, from the first);
    // `point` null when the line does not read as a point.
    void Add(const SpectrumPoint* point);
    // The next `count` data lines, `points[k]` for each as Add takes it,
    // faster: the points between two kept lines of the run are compared
    // where they are rather than kept aside.
    void AddRun(const SpectrumPoint* const* points, std::size_t count);
    // The next `lines` data lines, as if none read as a point (Add(nullptr)
    // that many times), in a few steps however many they are.
    void Pass(std::uint64_t lines);

    ThinningLoss Result() const { return m_sum.Result(m_every); }
    // The figures so far, to be joined with those of the lines after.
    const LossSum& Sum() const { return m_sum; }

private:
    void Compare(const SpectrumPoint& from, const SpectrumPoint& to);
    // Compares the points of `count` lines from data line `line` on, all
    // between `from` and `to`.
    void CompareRun(const SpectrumPoint& from, const SpectrumPoint& to, const SpectrumPoint* const* points,
                    std::size_t count, std::uint64_t line);

    int m_every;
    LossWindow m_window;
    LossSum m_sum;
    std::uint64_t m_line;           // the data line Add takes next
    std::uint64_t m_untilKept = 0;  // data lines before the next kept one
    bool m_haveKept = false;        // the last kept line read as a point
    SpectrumPoint m_lastKept;
    std::vector<SpectrumPoint> m_between;  // the counted points since then
};
