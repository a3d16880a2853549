#pragma once
// The marker line: a line whose first five bytes are "#DATA", compared byte
// for byte at the very first byte of the line; anything may follow.

#include <algorithm>
#include <cstddef>
#include <string_view>

inline constexpr std::string_view kMarkerStart = "#DATA";

inline bool IsMarkerLine(std::string_view line)
{
    return line.starts_with(kMarkerStart);
}

// A line that does not begin with this byte is no marker line.
inline constexpr char kMarkerFirstByte = kMarkerStart.front();

// The first bytes of a line read piece by piece: as many as the marker test
// needs, and no more.
class MarkerHead {
public:
    void Clear() { m_size = 0; }
    // Takes from the start of `piece` the bytes still missing; answers how
    // many it took.
    std::size_t Take(std::string_view piece)
    {
        const std::size_t n = std::min(piece.size(), kMarkerStart.size() - m_size);
        std::copy_n(piece.data(), n, m_bytes + m_size);
        m_size += n;
        return n;
    }
    bool IsFull() const { return m_size == kMarkerStart.size(); }
    std::string_view View() const { return {m_bytes, m_size}; }

private:
    char m_bytes[kMarkerStart.size()] = {};
    std::size_t m_size = 0;
};
