#pragma once
// Data lines for the benchmarks' documents: `rows` lines shaped as an FTIR
// export's ("wavenumber<TAB>absorbance"), appended to `lines`.

#include "framework/base/cstringarray.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

inline void AddSpectrumRows(CStringArray& lines, std::int64_t rows)
{
    char line[32];
    for (std::int64_t i = 0; i < rows; ++i) {
        const int length =
            std::snprintf(line, sizeof line, "%.5f\t%.6f", 4000.0 - static_cast<double>(i % 100000) * 0.0371,
                          static_cast<double>(i % 997) / 997.0);
        lines.Add(std::string_view(line, static_cast<std::size_t>(length)));
    }
}
