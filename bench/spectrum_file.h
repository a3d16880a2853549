#pragma once
// The benchmarks' documents as the program opens them: the spectrum file
// named by SPECTREL_BENCH_SPECTRUM (bench/run.sh's gigabyte spectrum, say),
// loaded by the document's own load, so that its lines lie as a loaded
// file's do rather than as lines added one by one.

#include "app/spectrel_doc.h"

#include <cstdlib>

inline constexpr const char* kSpectrumVariable = "SPECTREL_BENCH_SPECTRUM";

// False, with the document left alone, when the variable is unset.
inline bool LoadSpectrumFile(CSpectrelDoc& document)
{
    const char* path = std::getenv(kSpectrumVariable);
    if (!path || !*path)
        return false;
    document.OnOpenDocument(path);
    return true;
}
