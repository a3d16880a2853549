/*
 * Moves bytes between a file and one buffer, in the mode fixed at construction. Loading refills
 * the buffer through Fill as lines are read; storing gathers text and writes it out when full. A
 * store must end with Close or Flush, or the last bytes never reach the file.
 */
#include "archive.h"

#include "framework/base/exceptions.h"

#include <algorithm>
#include <cstring>

// At least one byte of buffer: with none, WriteString would copy nothing and loop forever.
CArchive::CArchive(CFile* file, Mode mode, std::size_t bufferSize)
    : m_pFile(file), m_mode(mode), m_nBufSize(std::max<std::size_t>(bufferSize, 1)),
      m_buffer(new char[m_nBufSize])
{
    m_pos = m_end = m_buffer.get();
}

void CArchive::CheckMode(Mode wanted) const
{
    if (m_mode != wanted)
        throw CArchiveException(wanted == load ? CArchiveException::writeOnly : CArchiveException::readOnly,
                                m_pFile ? m_pFile->GetFilePath() : CString());
}

bool CArchive::Fill()
{
    if (m_bClosed || m_bEnd)
        return false;
    const std::size_t n = m_pFile->Read(m_buffer.get(), m_nBufSize);
    m_pos = m_buffer.get();
    m_end = m_pos + n;
    return n != 0;
}

bool CArchive::ReadString(std::string_view& line)
{
    bool found = false;
    line = {};
    ForEachLine([&](std::string_view next) {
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

void CArchive::WriteString(std::string_view text)
{
    CheckMode(store);
    while (!text.empty()) {
        // With 4090 of 4096 bytes used, a 10-byte text puts 6 here, flushes, then buffers 4.
        const std::size_t n = std::min(text.size(), m_nBufSize - m_nUsed);
        std::memcpy(m_buffer.get() + m_nUsed, text.data(), n);
        m_nUsed += n;
        text.remove_prefix(n);
        if (m_nUsed == m_nBufSize)
            Flush();
    }
}

void CArchive::Flush()
{
    if (m_mode == store && m_nUsed > 0) {
        const std::size_t n = m_nUsed;
        // Reset before the write: if Write throws, a later Close does not send these bytes again.
        m_nUsed = 0;
        m_pFile->Write(m_buffer.get(), n);
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    Flush();
    m_bClosed = true;
}
