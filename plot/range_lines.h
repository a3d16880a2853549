#pragma once
// The data lines of one byte range of a file, read in place, so that many
// threads can each read a range of their own: a line belongs to the range
// in which it starts, wherever it ends. The line rule is the archive's
// (LF, CR LF or a lone CR ends a line; a CR as the input's last byte ends
// the line before it; a last line without an end counts), and the load
// rule the document's (data lines follow the first "#DATA" line; later
// marker lines are no data lines).

#include "framework/base/lines/positional_read.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// Where the data lines of a file lie: from `start` (right after the first
// marker line) to the end of the file, `size` bytes in all.
struct DataBounds {
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

class RangeLineReader {
public:
    // Reads the lines that start in [begin, end) of the file `read`
    // reaches, bounded by `bounds`; `read` must outlive the reading.
    void Load(const spectrel::ReadAt& read, DataBounds bounds, std::uint64_t begin, std::uint64_t end);

    // The next line that starts in the range, whatever it holds; false
    // when none is left. The line stays valid until the next call.
    bool NextLine(std::string_view& line);
    // The next data line (marker lines passed over).
    bool NextDataLine(std::string_view& line);
    // The offset of the next line's start, once a line has been taken.
    std::uint64_t Position() const { return m_at; }

private:
    // Makes sure the byte at `offset` is loaded when the file has it;
    // answers whether it is.
    bool Have(std::uint64_t offset);
    char At(std::uint64_t offset) const { return m_bytes[static_cast<std::size_t>(offset - m_base)]; }
    const char* Address(std::uint64_t offset) const { return m_bytes.get() + (offset - m_base); }
    void LoadMore(std::uint64_t wanted);
    std::uint64_t NextCr(std::uint64_t from);
    // The first line end (LF or CR) at or after `from`, or the file's end.
    std::uint64_t LineEnd(std::uint64_t from);
    // The start of the line after one whose end byte is at `lineEnd`.
    std::uint64_t AfterEnd(std::uint64_t lineEnd);
    void FirstStart(std::uint64_t begin);

    const spectrel::ReadAt* m_read = nullptr;
    std::uint64_t m_size = 0;  // the file's end as far as it reads
    std::uint64_t m_end = 0;
    std::uint64_t m_at = 0;
    std::uint64_t m_base = 0;    // the offset of m_bytes[0]
    std::uint64_t m_loaded = 0;  // the offset after the last loaded byte
    // The first CR found by the last search, and where that search ended
    // (m_cr == m_crTo: none found).
    std::uint64_t m_cr = 0;
    std::uint64_t m_crTo = 0;
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
};

// The offset right after the file's first marker line, or none when it has
// no marker line; read in ranges of `rangeBytes`.
std::optional<std::uint64_t> FindDataStart(const spectrel::ReadAt& read, std::uint64_t size, std::uint64_t rangeBytes);
