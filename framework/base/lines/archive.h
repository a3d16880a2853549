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
// ArchiveLines (archive_lines.h) reads a loading archive in bulk.

#include "framework/base/files/cfile.h"
#include "framework/base/cstring.h"
#include "memory_budget.h"

namespace spectrel {
class ArchiveLines;
}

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

    // `file` must be open and must remain live while the archive is in use;
    // so must `budget`, whose limit a line being read may not pass.
    CArchive(CFile* file, Mode mode, std::size_t bufferSize = kBufferSize,
             spectrel::MemoryBudget& budget = spectrel::MachineMemoryBudget());
    // Loading over bytes in memory, read where they are without a copy:
    // they must stay valid, with kLineScanSlack readable bytes after them
    // (lf_line_scan.h), while the archive is in use.
    explicit CArchive(std::string_view bytes, spectrel::MemoryBudget& budget = spectrel::MachineMemoryBudget());
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // An archive not closed drops what it holds; Close() writes it out.
    ~CArchive() = default;

    bool IsLoading() const { return m_mode == load; }
    // The budget that what the archive loads is held within.
    spectrel::MemoryBudget& GetMemoryBudget() const { return m_budget; }
    CFile* GetFile() const { return m_file; }

    // The next line, without its line end; false when no line is left (the
    // line is then empty), and false again on every later call. The view
    // stays valid until the next call. File failures are thrown as
    // CFileException; a partial line is then lost.
    bool ReadString(std::string_view& line);
    bool ReadString(CString& line);

    // Appends the bytes as they are; adds no line end. Every byte of a
    // CString is written, NUL bytes included; a C string up to its NUL.
    void WriteString(std::string_view text)
    {
        CheckMode(store);
        if (text.size() < m_bufferSize - m_used) [[likely]] {
            std::memcpy(m_buffer.get() + m_used, text.data(), text.size());
            m_used += text.size();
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
        const std::size_t used = m_used;
        if (text.size() + 1 < m_bufferSize - used) [[likely]] {
            char* to = m_buffer.get() + used;
            std::memcpy(to, text.data(), text.size());
            to[text.size()] = '\n';
            m_used = used + text.size() + 1;
        } else {
            WriteAndFlush(text);
            WriteAndFlush("\n");
        }
    }

    // Storing: writes out the bytes still held in the buffer. The output is
    // complete in the file only after this. Loading: ends the reading.
    void Close();

private:
    friend class spectrel::ArchiveLines;

    enum class After { nothing, cr, emptyCr };
    // What the reader meets next: a line starting at m_pos (nothing carried
    // over unless a line is in progress, no CR pending), nothing to do but
    // look again, an empty line ended by a CR before the last fill, the
    // carried bytes as the unterminated last line, or the end.
    enum class Step { ready, again, emptyLine, lastLine, end };

    Step Advance();
    Step AdvanceSlowly();
    bool Fill();
    // Storing: writes the buffer's bytes to the file.
    void Flush();
    void WriteAndFlush(std::string_view text);
    // Appends to the joined line; CMemoryException beyond the budget's limit.
    void GrowCarry(std::string_view piece);
    void CheckMode(Mode wanted) const
    {
        if (m_mode != wanted) [[unlikely]]
            ThrowWrongMode(wanted);
    }
    [[noreturn]] void ThrowWrongMode(Mode wanted) const;

    CFile* m_file;
    Mode m_mode;
    std::size_t m_bufferSize;
    spectrel::MemoryBudget& m_budget;
    // m_bufferSize bytes + kLineScanSlack (lf_line_scan.h), on a cache-line
    // boundary: reads into it and scans over it are fastest so.
    struct AlignedDelete {
        void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t {64}); }
    };
    std::unique_ptr<char[], AlignedDelete> m_buffer;
    const char* m_pos = nullptr;  // loading: next unread byte
    const char* m_end = nullptr;  // loading: end of the valid bytes
    std::size_t m_used = 0;       // storing: bytes waiting in the buffer
    std::string m_carry;          // a line spanning buffer fills, joined
    bool m_inLine = false;        // loading: pieces of a line handed over, not its end
    After m_after = After::nothing;
    bool m_inputEnded = false;  // loading: the file has no bytes left
    bool m_closed = false;
};

inline CArchive::Step CArchive::Advance()
{
    if (m_pos != m_end && m_after == After::nothing) [[likely]]
        return Step::ready;
    return AdvanceSlowly();
}
