#pragma once
// The input of a conversion by fixed byte ranges, as the threads reach it:
// by offset, each thread into a buffer of its own (or straight from a
// mapping, mapped_input.h). A file that gets shorter or changes while it
// is read fails with InputChangedException rather than giving lines it
// never held.

#include "framework/base/counted_units.h"
#include "framework/base/cstring.h"
#include "framework/base/exceptions.h"
#include "framework/base/lines/positional_read.h"

#include <cstddef>
#include <memory>
#include <string_view>

// The input changed (got shorter, was written) while it was converted.
class InputChangedException : public CException {
public:
    explicit InputChangedException(CString path) : m_strFileName(std::move(path)) {}
    const char* what() const noexcept override { return "InputChangedException"; }
    CString m_strFileName;
};

// A thread's own read buffer: grown, never cleared (its bytes are always
// read over before they are looked at).
class ReadBuffer {
public:
    // At least `count` bytes.
    char* Room(std::size_t count);

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
};

class RangeInput {
public:
    RangeInput(spectrel::ByteCount size, CString name) : m_size(size), m_name(std::move(name)) {}
    virtual ~RangeInput() = default;
    RangeInput(const RangeInput&) = delete;
    RangeInput& operator=(const RangeInput&) = delete;

    spectrel::ByteCount Size() const { return m_size; }
    const CString& Name() const { return m_name; }

    // The bytes [at, at + count) clipped to the size, with kLineScanSlack
    // readable bytes after them (lf_line_scan.h); valid until the next call
    // with the same buffer. Called from several threads at once, each with
    // its own buffer. Throws InputChangedException when the file no longer
    // holds them.
    virtual std::string_view Bytes(spectrel::ByteOffset at, std::size_t count, ReadBuffer& buffer) = 0;
    // The bytes [begin, end) (end may lie past the file's) are done with:
    // what holds them may go.
    virtual void Release(spectrel::ByteOffset begin, spectrel::ByteOffset end) = 0;
    // Reading by position for lines too long to hold, through an archive.
    virtual const spectrel::ReadAt& Streaming() const = 0;
    // Throws InputChangedException when a read found the file changed
    // (cheap: checked after every range).
    virtual void CheckUnchanged() const {}

    [[noreturn]] void ThrowChanged() const { throw InputChangedException(m_name); }

private:
    spectrel::ByteCount m_size;
    CString m_name;
};

// An input read with `read` (pread on a descriptor, bytes in memory).
class ReadInput : public RangeInput {
public:
    ReadInput(spectrel::ReadAt read, spectrel::ByteCount size, CString name);

    std::string_view Bytes(spectrel::ByteOffset at, std::size_t count, ReadBuffer& buffer) override;
    void Release(spectrel::ByteOffset, spectrel::ByteOffset) override {}
    const spectrel::ReadAt& Streaming() const override { return m_read; }

private:
    spectrel::ReadAt m_read;
};
