/*
 * Packs lines into one string with their end offsets, then reads them in a single pass. Parse runs
 * once after each Clear and its Appends, since it adds to the points without emptying them.
 */
#include "line_batch.h"

void LineBatch::Clear(std::uint64_t firstLine)
{
    m_firstLine = firstLine;
    m_text.clear();
    m_ends.clear();
    m_kinds.clear();
    m_points.clear();
}

void LineBatch::Append(std::string_view line)
{
    m_text.append(line);
    m_ends.push_back(m_text.size());
}

void LineBatch::Parse()
{
    m_kinds.resize(m_ends.size());
    m_points.reserve(m_ends.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        // After "ab" and "cde", m_ends is {2, 5}, so the second line is the 3 bytes from offset 2.
        const std::string_view line(m_text.data() + start, m_ends[i] - start);
        start = m_ends[i];
        SpectrumPoint point;
        if (ReadPoint(line, point)) {
            m_kinds[i] = Kind::point;
            m_points.push_back(point);
        } else {
            m_kinds[i] = IsBlankLine(line) ? Kind::blank : Kind::unreadable;
        }
    }
}
