#pragma once
// PointReader: reads data lines as ReadPoint does, to the same points and
// the same verdicts, faster where lines in a row share one layout, as a
// spectrum's lines written by one program do: each line of the layout of
// the last one read is read from the places of its digits. A reader is
// used by one thread at a time.

#include "number_pair.h"
#include "point_layout.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

// The bits of the first `count` lines of a batch (count at most 64).
constexpr std::uint64_t BatchBits(std::size_t count)
{
    return count >= 64 ? ~std::uint64_t {0} : (std::uint64_t {1} << count) - 1;
}

class PointReader {
public:
    PointReader();
    bool Read(std::string_view line, SpectrumPoint& point)
    {
        // The numbers pass apart, in registers where they can (see
        // ReadByLayout).
        double y = 0;
        double x = ReadByLayoutIfSame(line, y);
        if (std::isnan(x)) {
            const SpectrumPoint read = ReadAndLearn(line);
            x = read.x;
            y = read.y;
        }
        if (std::isnan(x))
            return false;
        point.x = x;
        point.y = y;
        return true;
    }

    // The most lines ReadBatch takes at a time.
    static constexpr std::size_t kBatchLines = 64;
    // Reads lines[0, count) (count at most kBatchLines) as Read does, one
    // after the other: each one's point into `points`; answers which were
    // points (bit k for lines[k]).
    std::uint64_t ReadBatch(const std::string_view* lines, std::size_t count, SpectrumPoint* points);

private:
    // The x of `line`, setting `y`, when it is in the layout learned; else NaN.
    double ReadByLayoutIfSame(std::string_view line, double& y)
    {
        if (line.size() != m_layout.size || m_layout.size == 0)
            return std::numeric_limits<double>::quiet_NaN();
        const double x = ReadByLayout(m_layout, line, y);
        m_served += std::isnan(x) ? 0 : 1;
        return x;
    }
    // The point of `line` as ReadPoint reads it, x NaN when it is none;
    // learns its layout.
    SpectrumPoint ReadAndLearn(std::string_view line);

    // After `line` was read otherwise: learns its layout, or not yet.
    void Relearn(std::string_view line);
    void WaitLonger();

    bool m_byLayout = false;  // the processor can
    PointLayout m_layout;
    // A layout that served lines is replaced by the next line's at once.
    // One that served none is dropped (as is a line that has none), and
    // the next one learned only after a number of lines read otherwise
    // that doubles each time (up to a cap), so that lines of ever new
    // layouts cost little more than their reading by the line rule.
    static constexpr std::uint64_t kFirstWait = 16;
    static constexpr std::uint64_t kLongestWait = 1024;
    std::uint64_t m_served = 0;  // lines read by the layout since it was learned
    std::uint64_t m_missed = 0;  // lines read otherwise while none is learned
    std::uint64_t m_wait = 1;    // of those before the next is learned: the first at once
};
