#pragma once
// PointReader: reads data lines as ReadPoint does, to the same points and
// the same verdicts, faster where lines in a row share one layout, as a
// spectrum's lines written by one program do: each line of the layout of
// the last one read is read from the places of its digits. A reader is
// for one thread; each thread keeps its own.

#include "number_pair.h"
#include "point_layout.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

class PointReader {
public:
    PointReader();
    bool Read(std::string_view line, SpectrumPoint& point)
    {
        // Points pass in registers here, never through memory: a point
        // written as two numbers and read back as one pair waits for the
        // writes to land.
        SpectrumPoint read = ReadByLayoutIfSame(line);
        if (std::isnan(read.x))
            read = ReadAndLearn(line);
        if (std::isnan(read.x))
            return false;
        point = read;
        return true;
    }

private:
    // The point of `line` when it is in the layout learned; else x NaN.
    SpectrumPoint ReadByLayoutIfSame(std::string_view line)
    {
        if (line.size() != m_layout.size || m_layout.size == 0)
            return {std::numeric_limits<double>::quiet_NaN(), 0};
        const SpectrumPoint read = ReadByLayout(m_layout, line);
        m_served += std::isnan(read.x) ? 0 : 1;
        return read;
    }
    // The point of `line` as ReadPoint reads it, x NaN when it is none;
    // learns its layout.
    SpectrumPoint ReadAndLearn(std::string_view line);

    bool m_byLayout = false;  // the processor can
    PointLayout m_layout;
    // A layout that served lines is replaced by the next line's at once;
    // one that served none (or none learned) after this many lines read
    // otherwise, so that lines of ever new layouts cost little more.
    static constexpr std::uint64_t kMissesBeforeRelearning = 16;
    // Lines read by the layout since it was learned, and lines read
    // otherwise since then (the first line is learned at once).
    std::uint64_t m_served = 0;
    std::uint64_t m_missed = kMissesBeforeRelearning - 1;
};
