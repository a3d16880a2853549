#include "point_reader.h"

#include <limits>

PointReader::PointReader() : m_byLayout(CanReadByLayout()) {}

SpectrumPoint PointReader::ReadAndLearn(std::string_view line)
{
    SpectrumPoint point;
    if (!ReadPoint(line, point))
        return {std::numeric_limits<double>::quiet_NaN(), 0};
    if (m_byLayout && (m_served > 0 || ++m_missed >= kMissesBeforeRelearning)) {
        m_layout.Learn(line);
        m_served = 0;
        m_missed = 0;
    }
    return point;
}
