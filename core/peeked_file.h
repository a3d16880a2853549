#pragma once
// CPeekedFile: reads an open file whose first byte has been read ahead, to
// learn whether the file has any bytes at all. Neither the size nor the type
// of a file tells that: /proc files report a size of 0 and have bytes; a
// FIFO has no size. Read hands the byte out first, then the rest.

#include "framework/base/cfile.h"

#include <string>

class CPeekedFile : public CFile {
public:
    // `file` must be open and outlive this; failures name its path.
    explicit CPeekedFile(CFile& file);

    // Reads the first byte; false when the file has none.
    bool HasBytes();

    std::size_t Read(void* buffer, std::size_t count) override;
    void Close() override {}
    void Abort() override {}

private:
    CFile& m_file;
    char m_first = 0;
    bool m_bHeld = false;  // m_first is read and not yet handed out
};
