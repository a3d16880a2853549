#include "point_reader.h"

#include <algorithm>
#include <limits>

PointReader::PointReader() : m_byLayout(CanReadByLayout()) {}

SpectrumPoint PointReader::ReadAndLearn(std::string_view line)
{
    SpectrumPoint point;
    if (!ReadPoint(line, point))
        return {std::numeric_limits<double>::quiet_NaN(), 0};
    if (m_byLayout)
        Relearn(line);
    return point;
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
    m_served = 0;
    m_missed = 0;
    if (!m_layout.Learn(line))
        WaitLonger();
}

void PointReader::WaitLonger()
{
    m_wait = std::clamp(2 * m_wait, kFirstWait, kLongestWait);
    m_missed = 0;
}
