/*
 * Makes spectrum text in memory, regular or drawn from a seeded generator, and passes such bytes
 * through a CSpectrelDoc to return what it saves. The same arguments give the same text, so a test
 * can rebuild its input. The bytes travel as files in a temporary directory because the document
 * opens and saves by path.
 */
#include "spectra.h"

#include "app/spectrel_doc.h"
#include "temp_dir.h"

#include <cstdio>
#include <random>

std::string PlainSpectrum(int points, bool crLf)
{
    const char* end = crLf ? "\r\n" : "\n";
    std::string bytes = std::string("##TITLE=Polystyrene film") + end + "##XUNITS=1/CM" + end + "#DATA" + end;
    char line[64];
    for (int i = 0; i < points; ++i) {
        std::snprintf(line, sizeof line, "%.6f\t%.6f", 3999.999922 - i * 0.241, 0.5 + (i % 97) * 0.001);
        bytes.append(line).append(end);
    }
    return bytes;
}

std::string MixedSpectrum(int points, unsigned seed)
{
    std::mt19937 random(seed);
    // The C++ standard fixes the mt19937 sequence but not the results of its distribution classes,
    // so a plain remainder keeps a seed's lines the same with every library.
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::string bytes = "Header\r\n#data lower case\n#DATA\r\n";
    for (int i = 0; i < points; ++i) {
        std::string line;
        switch (pick(40)) {
        case 0: break;  // empty
        case 1: line = "#DATA again"; break;
        case 2: line = "#comment-like data"; break;
        // The explicit length keeps the six bytes after the NUL.
        case 3: line = std::string("nul\0inside", 10); break;
        case 4: line = "\xE9\xFF high"; break;
        case 5: line = std::string(70000 + pick(1000), 'L'); break;
        default: line = std::to_string(4000.0 - i) + "\t" + std::to_string(pick(100000)); break;
        }
        bytes += line;
        const unsigned end = pick(10);
        // A lone CR followed by an empty line ending in LF reads as one CR LF.
        bytes += end == 0 ? "\r\n" : end == 1 ? "\r" : "\n";
    }
    return bytes + "last line without an end";
}

std::string SavedByDocument(const std::string& input, int keepEvery)
{
    const TempDir dir;
    CSpectrelDoc document;
    document.OnOpenDocument(CString(dir.Write("in.asc", input)));
    document.m_nKeepEvery = keepEvery;
    document.OnSaveDocument(CString(dir / "out.asc"));
    return ReadBytes(dir / "out.asc");
}
