#include "range_lines.h"

#include "core/marker_line.h"

#include <algorithm>
#include <cstring>

namespace {

// The least a read past the range asks for, when a line runs on.
constexpr std::uint64_t kMoreBytes = 64 * 1024;

}  // namespace

void RangeLineReader::Load(const spectrel::ReadAt& read, DataBounds bounds, std::uint64_t begin, std::uint64_t end)
{
    m_read = &read;
    m_size = bounds.size;
    m_end = std::min(end, bounds.size);
    begin = std::max(begin, bounds.start);
    // The byte before the range tells whether a line starts at its first.
    m_base = begin > bounds.start ? begin - 1 : begin;
    m_loaded = m_base;
    m_cr = m_base;
    m_crTo = m_base;
    if (begin >= m_end) {
        m_at = m_end;
        return;
    }
    // The range and the byte after it (a CR's LF) in one read.
    Have(m_end);
    FirstStart(begin);
}

void RangeLineReader::FirstStart(std::uint64_t begin)
{
    if (begin == m_base) {
        m_at = begin;
        return;
    }
    const std::uint64_t end = LineEnd(m_base);
    m_at = end < m_size ? AfterEnd(end) : m_size;
}

void RangeLineReader::LoadMore(std::uint64_t wanted)
{
    const std::uint64_t held = m_loaded - m_base;
    const std::uint64_t count = std::min(std::max({wanted, kMoreBytes, held}), m_size - m_loaded);
    const auto needed = static_cast<std::size_t>(held + count);
    if (needed > m_capacity) {
        const std::size_t capacity = std::max(needed, 2 * m_capacity);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy_n(m_bytes.get(), static_cast<std::size_t>(held), bytes.get());
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    const std::size_t n = (*m_read)(m_bytes.get() + held, static_cast<std::size_t>(count),
                                    spectrel::ByteOffset(static_cast<spectrel::ByteOffset::Raw>(m_loaded)));
    m_loaded += n;
    // A file that shrank since its size was taken ends where it now ends.
    if (n < count)
        m_size = m_loaded;
}

bool RangeLineReader::Have(std::uint64_t offset)
{
    while (offset >= m_loaded && m_loaded < m_size)
        LoadMore(offset + 1 - m_loaded);
    return offset < m_loaded;
}

// Offsets only grow from one call to the next, so the CR a search found
// serves every later call up to it.
std::uint64_t RangeLineReader::NextCr(std::uint64_t from)
{
    if (m_cr >= from && m_cr < m_crTo)
        return m_cr;
    const std::uint64_t start = m_cr < m_crTo ? from : std::max(from, m_crTo);
    const auto* cr =
        start < m_loaded ? static_cast<const char*>(std::memchr(Address(start), '\r', m_loaded - start)) : nullptr;
    m_cr = cr ? m_base + static_cast<std::uint64_t>(cr - m_bytes.get()) : m_loaded;
    m_crTo = m_loaded;
    return m_cr;
}

std::uint64_t RangeLineReader::LineEnd(std::uint64_t from)
{
    for (;;) {
        const std::uint64_t cr = NextCr(from);
        const std::uint64_t limit = std::min(cr, m_loaded);
        if (from < limit) {
            const auto* lf = static_cast<const char*>(std::memchr(Address(from), '\n', limit - from));
            if (lf)
                return m_base + static_cast<std::uint64_t>(lf - m_bytes.get());
        }
        if (cr < m_loaded)
            return cr;
        if (m_loaded >= m_size)
            return m_size;
        from = std::max(from, m_loaded);
        LoadMore(0);
    }
}

std::uint64_t RangeLineReader::AfterEnd(std::uint64_t lineEnd)
{
    if (At(lineEnd) == '\r' && Have(lineEnd + 1) && At(lineEnd + 1) == '\n')
        return lineEnd + 2;
    return lineEnd + 1;
}

bool RangeLineReader::NextLine(std::string_view& line)
{
    if (m_at >= m_end || m_at >= m_size)
        return false;
    const std::uint64_t start = m_at;
    const std::uint64_t end = LineEnd(start);
    if (end < start) {  // the file shrank below the line's start
        m_at = m_size;
        return false;
    }
    if (end >= m_size) {
        m_at = m_size;
    } else {
        m_at = AfterEnd(end);
        // A CR as the input's last byte ends no line of its own.
        if (end == start && end + 1 == m_size && At(end) == '\r')
            return false;
    }
    line = std::string_view(Address(start), static_cast<std::size_t>(end - start));
    return true;
}

bool RangeLineReader::NextDataLine(std::string_view& line)
{
    while (NextLine(line))
        if (!IsMarkerLine(line))
            return true;
    return false;
}

std::optional<std::uint64_t> FindDataStart(const spectrel::ReadAt& read, std::uint64_t size, std::uint64_t rangeBytes)
{
    RangeLineReader reader;
    std::string_view line;
    for (std::uint64_t begin = 0; begin < size; begin += rangeBytes) {
        reader.Load(read, {0, size}, begin, begin + rangeBytes);
        while (reader.NextLine(line))
            if (IsMarkerLine(line))
                return reader.Position();
    }
    return std::nullopt;
}
