/*
 * Holds a run of data lines and turns them into points, reusing its buffers from one run to the
 * next. Clear followed by Append, or SetRange alone, fixes the source; Parse then sends the lines
 * of either one through Take, which records a kind for each and a point where one was read. Clear
 * or SetRange must come before the next run, since Parse adds to the vectors.
 */
#include "line_batch.h"

#include <algorithm>

void LineBatch::Clear(std::uint64_t firstLine)
{
    m_firstLine = firstLine;
    // The room a very long line took is given back.
    if (m_capacity > 8 * kBytes) {
        m_bytes.reset();
        m_capacity = 0;
    }
    m_size = 0;
    m_lines = 0;
    m_kinds.clear();
    m_points.clear();
    m_pointOfLine.clear();
    // m_firstUnreadable keeps its old value, so it means something only while this count is above
    // zero.
    m_unreadable = 0;
    m_range = {};
}

void LineBatch::SetRange(const ByteRange& range)
{
    Clear(0);
    m_range = range;
}

// Room for a full batch of short lines at first; a longer line makes room
// for itself.
void LineBatch::Grow(std::size_t more)
{
    // Twice the need keeps repeated copying rare; `more` already counts the closing LF.
    const std::size_t capacity = std::max(kBytes + kBytes / 8, 2 * (m_size + more));
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(m_bytes.get(), m_size, bytes.get());
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

void LineBatch::Take(std::string_view line)
{
    SpectrumPoint point;
    if (m_pointReader.Read(line, point)) {
        m_kinds.push_back(Kind::point);
        m_points.push_back(point);
    } else {
        m_kinds.push_back(IsBlankLine(line) ? Kind::blank : Kind::unreadable);
    }
}

void LineBatch::ParseRange()
{
    m_reader.Load(*m_range.read, m_range.bounds, m_range.begin, m_range.end);
    std::string_view line;
    while (m_reader.NextDataLine(line)) {
        // Read before Take, this is the index a new point will get.
        const std::size_t points = m_points.size();
        Take(line);
        const Kind kind = m_kinds.back();
        m_pointOfLine.push_back(kind == Kind::point ? static_cast<std::uint32_t>(points) : kNoPoint);
        if (kind == Kind::unreadable && m_unreadable++ == 0)
            m_firstUnreadable = m_kinds.size() - 1;
    }
    m_lines = m_kinds.size();
    if (m_range.board)
        m_part.Build(m_range.board->Read(), m_points);
}

void LineBatch::Parse()
{
    if (m_range.read) {
        ParseRange();
        return;
    }
    m_kinds.reserve(m_lines);
    m_points.reserve(m_lines);
    const char* at = m_bytes.get();
    for (std::size_t i = 0; i < m_lines; ++i) {
        // Append ends each line with LF, so the search always finds one.
        const auto* end =
            static_cast<const char*>(std::memchr(at, '\n', m_size - static_cast<std::size_t>(at - m_bytes.get())));
        Take(std::string_view(at, static_cast<std::size_t>(end - at)));
        at = end + 1;
    }
}
