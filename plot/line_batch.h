#pragma once
// LineBatch: a run of consecutive data lines read as points on another
// thread: either copied out of an archive, which reads on meanwhile (the
// lines kept back to back, each followed by LF: no data line holds one),
// or named as a byte range of a file that Parse reads and splits in place
// (RangeLineReader). After Parse, each line has its kind and each point
// line its point.

#include "number_pair.h"
#include "point_reader.h"
#include "range_lines.h"
#include "series_sketch.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// The layout of a sketch's bins as its owner last posted it, for the
// parsing threads to sum their points into (SeriesSketch::Part).
class LayoutBoard {
public:
    void Post(const SeriesSketch::Layout& layout)
    {
        const std::lock_guard lock(m_mutex);
        m_layout = layout;
    }
    SeriesSketch::Layout Read() const
    {
        const std::lock_guard lock(m_mutex);
        return m_layout;
    }

private:
    mutable std::mutex m_mutex;
    SeriesSketch::Layout m_layout;
};

class LineBatch {
public:
    enum class Kind : std::uint8_t { point, blank, unreadable };

    // A batch is full past this many bytes of lines.
    static constexpr std::size_t kBytes = 512 * 1024;

    // A byte range of a file, for Parse to read.
    struct ByteRange {
        const spectrel::ReadAt* read = nullptr;
        DataBounds bounds;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        const LayoutBoard* board = nullptr;  // when set, Parse builds Part()
    };
    static constexpr std::uint32_t kNoPoint = std::numeric_limits<std::uint32_t>::max();

    void Clear(std::uint64_t firstLine);
    // Empties the batch and names the range whose data lines Parse reads
    // (instead of lines appended).
    void SetRange(const ByteRange& range);
    // Called for every data line of a file: kept inline and short.
    void Append(std::string_view line)
    {
        if (line.size() >= m_capacity - m_size) [[unlikely]]
            Grow(line.size() + 1);
        std::memcpy(m_bytes.get() + m_size, line.data(), line.size());
        m_size += line.size();
        m_bytes[m_size++] = '\n';
        ++m_lines;
    }
    bool IsFull() const { return m_size >= kBytes; }

    // Reads each line as a point (any thread).
    void Parse();

    // The range set, if any.
    const ByteRange& Range() const { return m_range; }
    // After Parse of a range: per line the index of its point (kNoPoint
    // for none), the unreadable lines and the first one's index, and the
    // points summed for the sketch whose board the range names.
    const std::vector<std::uint32_t>& PointOfLine() const { return m_pointOfLine; }
    std::size_t Unreadable() const { return m_unreadable; }
    std::size_t FirstUnreadable() const { return m_firstUnreadable; }
    const SeriesSketch::Part& Part() const { return m_part; }

    // The data line position of the first line.
    std::uint64_t FirstLine() const { return m_firstLine; }
    std::size_t Lines() const { return m_lines; }
    // After Parse: the lines' kinds, and the points of the point lines in order.
    const std::vector<Kind>& Kinds() const { return m_kinds; }
    const std::vector<SpectrumPoint>& Points() const { return m_points; }

private:
    void Grow(std::size_t more);
    void Take(std::string_view line);
    void ParseRange();

    std::uint64_t m_firstLine = 0;
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_lines = 0;
    std::vector<Kind> m_kinds;
    std::vector<SpectrumPoint> m_points;
    ByteRange m_range;
    RangeLineReader m_reader;
    PointReader m_pointReader;  // the batch's lines mostly share one layout
    std::vector<std::uint32_t> m_pointOfLine;
    std::size_t m_unreadable = 0;
    std::size_t m_firstUnreadable = 0;
    SeriesSketch::Part m_part;
};
