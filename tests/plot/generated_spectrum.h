#pragma once
// A spectrum of any number of points made as it is read, so that a test can
// put tens of millions of data lines through the tool without a file.

#include "framework/base/files/cfile.h"

#include <cstdint>
#include <string>

// "##TITLE=...", "#DATA", then `points` lines "x<TAB>y" with x falling
// from 4000 by 1/16384 per line (six decimals) and y a wave of 0.2 to 0.8.
class CGeneratedSpectrum : public CFile {
public:
    explicit CGeneratedSpectrum(std::uint64_t points);

    std::size_t Read(void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return 0; }

private:
    void MakeLine();

    std::uint64_t m_points;
    std::uint64_t m_next = 0;
    std::string m_pending;  // bytes made and not yet read
    std::size_t m_taken = 0;
};
