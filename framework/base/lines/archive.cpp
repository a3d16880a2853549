/*
 * Moves bytes between a CFile and one buffer. When loading, Fill replaces the buffer's contents
 * and AdvanceSlowly settles what its end left open, a pending CR or a partial line, while
 * ArchiveLines finds the line ends and moves m_pos. When storing, bytes gather until the buffer is
 * full or the archive is closed. An archive over memory has no file, so its first stretch of bytes
 * is its only one.
 */
#include "archive.h"

#include "archive_lines.h"
#include "framework/base/exceptions.h"
#include "lf_line_scan.h"

#include <algorithm>
#include <cstring>

// The size is at least 1: with 0, WriteAndFlush would loop without progress and a read would look
// like the end of the input.
CArchive::CArchive(CFile* file, Mode mode, std::size_t bufferSize, spectrel::MemoryBudget& budget)
    : m_file(file), m_mode(mode), m_bufferSize(std::max<std::size_t>(bufferSize, 1)), m_budget(budget),
      m_buffer(new (std::align_val_t {64}) char[m_bufferSize + kLineScanSlack]())
{
    m_pos = m_end = m_buffer.get();
}

CArchive::CArchive(std::string_view bytes, spectrel::MemoryBudget& budget)
    : m_file(nullptr), m_mode(load), m_bufferSize(std::max<std::size_t>(bytes.size(), 1)), m_budget(budget)
{
    m_pos = bytes.data();
    m_end = m_pos + bytes.size();
}

void CArchive::ThrowWrongMode(Mode wanted) const
{
    throw CArchiveException(wanted == load ? CArchiveException::writeOnly : CArchiveException::readOnly,
                            m_file ? m_file->GetFilePath() : CString());
}

bool CArchive::Fill()
{
    if (m_closed || m_inputEnded || !m_file)
        return false;
    std::size_t n = 0;
    try {
        n = m_file->Read(m_buffer.get(), m_bufferSize);
    } catch (...) {
        m_carry.clear();  // the partial line is lost
        m_inLine = false;
        throw;
    }
    m_pos = m_buffer.get();
    m_end = m_pos + n;
    return n != 0;
}

void CArchive::GrowCarry(std::string_view piece)
{
    // Checked before appending, so the joined line never grows past the limit.
    if (m_carry.size() + piece.size() > m_budget.Limit()) {
        std::string().swap(m_carry);  // give the memory back at once
        throw CMemoryException();
    }
    m_carry.append(piece);
}

CArchive::Step CArchive::AdvanceSlowly()
{
    if (m_pos == m_end && !Fill()) {
        // End of input: a final lone CR with nothing before it gives no
        // line; gathered bytes make the last line.
        m_after = After::nothing;
        // Testing m_inputEnded before it is set delivers an unterminated last line once; later
        // calls answer end.
        const bool lastLine = !m_inputEnded && m_inLine;
        m_inputEnded = true;
        m_inLine = false;
        return lastLine ? Step::lastLine : Step::end;
    }
    if (m_after != After::nothing) {
        // A byte follows the CR of the previous line end.
        const bool emptyLine = m_after == After::emptyCr;
        m_after = After::nothing;
        if (*m_pos == '\n')
            ++m_pos;
        // Answers again rather than ready because skipping the LF may have used up the buffer. For
        // "a", CR at the end of one fill and LF, "b" in the next, "a" was already delivered and
        // only the LF is dropped.
        return emptyLine ? Step::emptyLine : Step::again;
    }
    return Step::ready;
}

bool CArchive::ReadString(std::string_view& line)
{
    bool found = false;
    line = {};
    spectrel::ArchiveLines(*this).ForEachLine([&](std::string_view next) {
        line = next;
        found = true;
        return false;
    });
    return found;
}

bool CArchive::ReadString(CString& line)
{
    std::string_view view;
    const bool found = ReadString(view);
    line.Str().assign(view.data(), view.size());
    return found;
}

void CArchive::WriteAndFlush(std::string_view text)
{
    while (!text.empty()) {
        // With a 4-byte buffer holding 3 bytes, a 6-byte text goes in as 1, 4 and 1: two flushes,
        // and the last byte waits.
        const std::size_t n = std::min(text.size(), m_bufferSize - m_used);
        std::memcpy(m_buffer.get() + m_used, text.data(), n);
        m_used += n;
        text.remove_prefix(n);
        if (m_used == m_bufferSize)
            Flush();
    }
}

void CArchive::Flush()
{
    if (m_mode == store && m_used > 0) {
        const std::size_t n = m_used;
        // Cleared before the write, so that a Close after a failed write does not send the same
        // bytes again.
        m_used = 0;
        m_file->Write(m_buffer.get(), n);
    }
}

void CArchive::Close()
{
    if (m_closed)
        return;
    Flush();
    m_closed = true;
}
