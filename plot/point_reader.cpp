/*
 * Reads runs of lines by the learned layout and gives each line that breaks a run to ReadPoint,
 * whose success may replace, drop or learn the layout.
 */
#include "point_reader.h"

#include <algorithm>
#include <limits>

PointReader::PointReader() : m_byLayout(CanReadByLayout()) {}

SpectrumPoint PointReader::ReadAndLearn(std::string_view line)
{
    SpectrumPoint point;
    // A line that is no point leaves the layout and its counts untouched.
    if (!ReadPoint(line, point))
        return {std::numeric_limits<double>::quiet_NaN(), 0};
    if (m_byLayout)
        Relearn(line);
    return point;
}

std::uint64_t PointReader::ReadBatch(const std::string_view* lines, std::size_t count, SpectrumPoint* points)
{
    std::uint64_t read = 0;
    for (std::size_t k = 0; k < count;) {
        if (m_layout.size != 0) {
            const std::size_t run = ReadRunByLayout(m_layout, lines + k, count - k, points + k);
            m_served += run;
            // With k = 3, a run of 5 sets bits 3 to 7.
            read |= BatchBits(run) << k;
            k += run;
            if (k == count)
                break;
        }
        const SpectrumPoint point = ReadAndLearn(lines[k]);
        if (!std::isnan(point.x)) {
            points[k] = point;
            read |= std::uint64_t {1} << k;
        }
        ++k;
    }
    return read;
}

void PointReader::Relearn(std::string_view line)
{
    const bool served = m_layout.size != 0 && m_served > 0;
    if (m_layout.size != 0 && !served) {
        m_layout.size = 0;
        WaitLonger();
        return;
    }
    if (!served && ++m_missed < m_wait)
        return;
    if (served)
        m_wait = 1;
    // Unless reset above, m_wait keeps its length, so a layout that again serves none doubles it
    // further.
    m_served = 0;
    m_missed = 0;
    if (!m_layout.Learn(line))
        WaitLonger();
}

void PointReader::WaitLonger()
{
    // From 1 the wait goes to 16, then 32, up to 1024.
    m_wait = std::clamp(2 * m_wait, kFirstWait, kLongestWait);
    m_missed = 0;
}
