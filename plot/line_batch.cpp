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
}

// Room for a full batch of short lines at first; a longer line makes room
// for itself.
void LineBatch::Grow(std::size_t more)
{
    const std::size_t capacity = std::max(kBytes + kBytes / 8, 2 * (m_size + more));
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(m_bytes.get(), m_size, bytes.get());
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

void LineBatch::Parse()
{
    m_kinds.resize(m_lines);
    m_points.reserve(m_lines);
    const char* at = m_bytes.get();
    for (std::size_t i = 0; i < m_lines; ++i) {
        const auto* end =
            static_cast<const char*>(std::memchr(at, '\n', m_size - static_cast<std::size_t>(at - m_bytes.get())));
        const std::string_view line(at, static_cast<std::size_t>(end - at));
        at = end + 1;
        SpectrumPoint point;
        if (ReadPoint(line, point)) {
            m_kinds[i] = Kind::point;
            m_points.push_back(point);
        } else {
            m_kinds[i] = IsBlankLine(line) ? Kind::blank : Kind::unreadable;
        }
    }
}
