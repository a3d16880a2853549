#pragma once
// LineBatch: a run of consecutive data lines copied out of the archive, so
// that they can be read as points on another thread while the archive reads
// on. After Parse, each line has its kind and each point line its point.

#include "number_pair.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineBatch {
public:
    enum class Kind : std::uint8_t { point, blank, unreadable };

    // A batch is full past this many bytes of lines.
    static constexpr std::size_t kBytes = 512 * 1024;

    void Clear(std::uint64_t firstLine);
    void Append(std::string_view line);
    bool IsFull() const { return m_text.size() >= kBytes; }
    bool IsEmpty() const { return m_ends.empty(); }

    // Reads each line as a point (any thread).
    void Parse();

    // The data line position of the first line.
    std::uint64_t FirstLine() const { return m_firstLine; }
    std::size_t Lines() const { return m_ends.size(); }
    // After Parse: the lines' kinds, and the points of the point lines in order.
    const std::vector<Kind>& Kinds() const { return m_kinds; }
    const std::vector<SpectrumPoint>& Points() const { return m_points; }

private:
    std::uint64_t m_firstLine = 0;
    std::string m_text;               // the lines, back to back
    std::vector<std::size_t> m_ends;  // where each line ends in m_text
    std::vector<Kind> m_kinds;
    std::vector<SpectrumPoint> m_points;
};
