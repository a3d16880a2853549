#include "placed_data_lines.h"

#include "marker_line.h"

#include "framework/base/exceptions.h"
#include "framework/base/lines/lf_line_scan.h"
#include "framework/base/lines/line_end_scan.h"

#include <cstdint>
#include <string_view>

namespace {
constexpr std::size_t kGroup = CStringArray::kGroupLines;
constexpr std::size_t kNoEnd = SIZE_MAX;
}  // namespace

PlacedDataLines::PlacedDataLines(const char* begin, bool afterMarker)
    : m_begin(begin), m_next(begin), m_afterMarker(afterMarker)
{
    m_lines.lfOnly = true;  // until a data line shows otherwise
}

void PlacedDataLines::NoteGroupStart(const char* p)
{
    const auto offset = static_cast<std::size_t>(p - m_begin);
    if (offset > UINT32_MAX)
        throw CMemoryException();
    m_lines.groupStarts.push_back(static_cast<std::uint32_t>(offset));
}

void PlacedDataLines::TakeLine(const char* p, const char* end)
{
    const bool marker = IsMarkerLine(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (!m_afterMarker) {
        m_afterMarker = marker;
        return;
    }
    if (marker)
        return;
    if (m_skip == 0) {
        NoteGroupStart(p);
        m_skip = kGroup - 1;
    } else {
        --m_skip;
    }
}

void PlacedDataLines::Scan(const char* readEnd, bool ended)
{
    const char* p = m_next;
    for (;;) {
        // Most lines by counting: those without a CR of their own and
        // without the marker's first byte, only every group's first noted.
        ScannedLine taken[LineScan::kRoom];
        LineScan scan {m_afterMarker ? m_skip : kNoEnd, m_afterMarker ? kGroup : 0, taken, 0};
        const char* const next = ScanLfLines(p, readEnd, kMarkerFirstByte, scan);
        if (m_afterMarker) {
            for (std::size_t i = 0; i < scan.takenCount; ++i)
                NoteGroupStart(taken[i].begin);
            m_skip = scan.skip;
        }
        if (next != p) {
            p = next;
            continue;
        }
        // The line the scan leaves, by the whole rule.
        if (p == readEnd)
            break;
        const char* const lineEnd = FindLineEnd(p, readEnd);
        if (lineEnd == readEnd || (*lineEnd == '\r' && lineEnd + 1 == readEnd)) {
            // The line may go on, or an LF may follow its CR, in the next
            // block; at the end of the input it is the last line, and a
            // lone CR there with nothing before it gives none.
            if (!ended)
                break;
            if (lineEnd != p || lineEnd == readEnd)
                TakeLine(p, lineEnd);
            p = readEnd;
            break;
        }
        // A line end other than LF or CR LF, or a line with the marker's
        // first byte, among the data lines.
        m_lines.lfOnly = m_lines.lfOnly && !m_afterMarker;
        TakeLine(p, lineEnd);
        p = lineEnd + 1;
        if (*lineEnd == '\r' && *p == '\n')
            ++p;
    }
    m_next = p;
}

CStringArray::PlacedLines PlacedDataLines::Take()
{
    m_lines.begin = m_begin;
    m_lines.end = m_next;
    m_lines.skipped = kMarkerStart;
    const std::size_t groups = m_lines.groupStarts.size();
    // The last group holds kGroup - m_skip lines.
    m_lines.count =
        spectrel::LineCount(static_cast<spectrel::LineCount::Raw>(groups == 0 ? 0 : groups * kGroup - m_skip));
    return std::move(m_lines);
}
