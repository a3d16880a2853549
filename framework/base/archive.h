#pragma once
// CArchive: the line archive. It sits between a document and an open file,
// with a buffer between itself and the file, in one mode fixed at creation:
// loading (ReadString) or storing (WriteString).
//
// The line rule, byte for byte:
//  - a line ends at LF, at CR LF, or at a CR on its own (an old Mac line
//    end: the byte after a lone CR starts the next line, wherever the
//    buffer happens to end);
//  - a CR that is the last byte of the input ends the line before it, and
//    yields no line when nothing was gathered before it;
//  - a last line without a line end is delivered; an empty line is a line;
//  - lines have no length limit, and every other byte (0x80-0xFF and NUL
//    included) is kept unchanged.
// Nothing converts character sets or line ends in either direction.
//
// The rule lives in ForEachLinePiece alone: it hands a line over in pieces,
// one per buffer fill the line spans, so that a reader that need not hold a
// whole line never does. ForEachLine and ReadString join the pieces.
// SkipLines and PassLines count lines many at a time only in stretches of
// bytes without any CR, where every LF ends a line, and leave every other
// line to ForEachLinePiece.

#include "cfile.h"
#include "cstring.h"
#include "lf_line_scan.h"
#include "line_end_scan.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    static constexpr std::size_t kBufferSize = 4096;

    // `file` must be open and must remain live while the archive is in use.
    CArchive(CFile* file, Mode mode, std::size_t bufferSize = kBufferSize);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // An archive not closed drops what it holds; Close() writes it out.
    ~CArchive() = default;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_pFile; }

    // The next line, without its line end; false when no line is left (the
    // line is then empty), and false again on every later call. The view
    // stays valid until the next call. File failures are thrown as
    // CFileException; a partial line is then lost.
    bool ReadString(std::string_view& line);
    bool ReadString(CString& line);

    // Calls `visit(std::string_view line)` for each further line until it
    // answers false or no line is left; answers whether input remains.
    // Same rule as ReadString, for callers that only look at most lines.
    template <class Visit>
    bool ForEachLine(Visit&& visit);

    // Calls `visit(std::string_view piece, bool first, bool last)` with the
    // further lines, each as one or more pieces in order: `first` marks the
    // piece a line starts with, `last` the one it ends with (a line inside
    // one buffer fill is one piece with both; a last piece may be empty).
    // No piece is longer than the buffer, and the archive keeps nothing of
    // a line. Stops when `visit` answers false for a last piece (its answer
    // for other pieces is not looked at) or no line is left; answers
    // whether input remains. Pieces are valid only during the call. Same
    // rule as ReadString.
    template <class Visit>
    bool ForEachLinePiece(Visit&& visit);

    // Joins the pieces of one line, as ForEachLinePiece hands them over:
    // answers true at the last piece, `line` being then the whole line,
    // valid until the next piece is joined or the next line read. A line in
    // one piece is not copied. Lines spanning buffer fills are held here
    // and nowhere else.
    bool JoinPiece(std::string_view piece, bool first, bool last, std::string_view& line)
    {
        if (first && last) [[likely]] {
            line = piece;
            return true;
        }
        if (first)
            m_carry.clear();
        GrowCarry(piece);
        if (!last)
            return false;
        line = m_carry;
        return true;
    }

    // Passes over up to `count` further lines without delivering them, and
    // stops early before a line that begins with the byte `stop` (not CR or
    // LF), which the next read then delivers. Answers how many lines it
    // passed over. Same rule as ReadString, only faster: most lines are
    // counted many at a time rather than found one by one.
    std::size_t SkipLines(std::size_t count, char stop);

    // Passes over lines as SkipLines does while `skip` counts down; with a
    // taker, every time skip is 0 the next line goes to the taker instead
    // and skip starts again at its interval - 1. Answers why it stopped:
    // skip reached 0 without a taker (done), before a line that begins
    // with `stop` (stop), before a line that only ReadString can take
    // (line), or at the end of the input (end). Lines handed over are
    // valid only during the call.
    enum class Pass { done, stop, line, end };
    struct LineTaker {
        std::size_t every;
        // The lines, in file order, a batch at a time.
        void (*take)(void* context, const ScannedLine* lines, std::size_t count);
        void* context;
    };
    Pass PassLines(std::size_t& skip, char stop, const LineTaker* taker);

    // Appends the bytes as they are; adds no line end. Every byte of a
    // CString is written, NUL bytes included; a C string up to its NUL.
    void WriteString(std::string_view text)
    {
        CheckMode(store);
        if (text.size() < m_nBufSize - m_nUsed) [[likely]] {
            std::memcpy(m_buffer.get() + m_nUsed, text.data(), text.size());
            m_nUsed += text.size();
        } else {
            WriteAndFlush(text);
        }
    }
    void WriteString(const CString& text) { WriteString(text.View()); }
    void WriteString(const char* text) { WriteString(std::string_view(text)); }

    // WriteString(text) and then WriteString("\n"), in one step.
    void WriteLine(std::string_view text)
    {
        CheckMode(store);
        const std::size_t used = m_nUsed;
        if (text.size() + 1 < m_nBufSize - used) [[likely]] {
            char* to = m_buffer.get() + used;
            std::memcpy(to, text.data(), text.size());
            to[text.size()] = '\n';
            m_nUsed = used + text.size() + 1;
        } else {
            WriteAndFlush(text);
            WriteAndFlush("\n");
        }
    }

    // Storing: writes out the bytes still held in the buffer. The output is
    // complete in the file only after this. Loading: ends the reading.
    void Close();
    void Flush();

private:
    enum class After { nothing, cr, emptyCr };
    // What the reader meets next: a line starting at m_pos (nothing carried
    // over unless a line is in progress, no CR pending), nothing to do but
    // look again, an empty line ended by a CR before the last fill, the
    // carried bytes as the unterminated last line, or the end.
    enum class Step { ready, again, emptyLine, lastLine, end };

    Step Advance();
    Step AdvanceSlowly();
    bool Fill();
    void WriteAndFlush(std::string_view text);
    // Appends to the joined line; CMemoryException beyond MemoryBudget().
    void GrowCarry(std::string_view piece);
    void CheckMode(Mode wanted) const
    {
        if (m_mode != wanted) [[unlikely]]
            ThrowWrongMode(wanted);
    }
    [[noreturn]] void ThrowWrongMode(Mode wanted) const;

    CFile* m_pFile;
    Mode m_mode;
    std::size_t m_nBufSize;
    // m_nBufSize bytes + kLineScanSlack, on a cache-line boundary: reads
    // into it and scans over it are fastest so.
    struct AlignedDelete {
        void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t {64}); }
    };
    std::unique_ptr<char[], AlignedDelete> m_buffer;
    const char* m_pos = nullptr;   // loading: next unread byte
    const char* m_end = nullptr;   // loading: end of the valid bytes
    std::size_t m_nUsed = 0;       // storing: bytes waiting in the buffer
    std::string m_carry;           // a line spanning buffer fills, joined
    bool m_bInLine = false;        // loading: pieces of a line handed over, not its end
    After m_after = After::nothing;
    bool m_bEnd = false;
    bool m_bClosed = false;
};

inline CArchive::Step CArchive::Advance()
{
    if (m_pos != m_end && m_after == After::nothing) [[likely]]
        return Step::ready;
    return AdvanceSlowly();
}

template <class Visit>
bool CArchive::ForEachLine(Visit&& visit)
{
    return ForEachLinePiece([this, &visit](std::string_view piece, bool first, bool last) {
        std::string_view line;
        return !JoinPiece(piece, first, last, line) || visit(line);
    });
}

template <class Visit>
bool CArchive::ForEachLinePiece(Visit&& visit)
{
    CheckMode(load);
    for (;;) {
        switch (Advance()) {
        case Step::ready:
            break;
        case Step::again:
            continue;
        // Empty pieces point into the buffer too: a null view is no range
        // for memcpy.
        case Step::emptyLine:
            if (!visit(std::string_view(m_pos, 0), true, true))
                return true;
            continue;
        case Step::lastLine:
            visit(std::string_view(m_pos, 0), false, true);
            return false;
        case Step::end:
            return false;
        }
        const char* lineEnd = FindLineEnd(m_pos, m_end);
        const std::string_view piece(m_pos, static_cast<std::size_t>(lineEnd - m_pos));
        const bool first = !m_bInLine;
        if (lineEnd == m_end) {
            // The line goes on in the next fill.
            m_pos = m_end;
            m_bInLine = true;
            visit(piece, first, false);
            continue;
        }
        m_pos = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (m_pos == m_end) {
                // Whether an LF or the end follows is known after the next fill.
                const bool emptyLine = first && piece.empty();
                m_after = emptyLine ? After::emptyCr : After::cr;
                if (emptyLine)
                    continue;
            } else if (*m_pos == '\n') {
                ++m_pos;
            }
        }
        m_bInLine = false;
        if (!visit(piece, first, true))
            return true;
    }
}
