// libFuzzer target: random bytes through the line archive, the converter
// and the parallel load, with the archive's buffer size, the file's read
// size (or the chunk size and thread count) and the way of reading also
// taken from the input, compared with a reference model of the rules
// written here on its own. Each input is read once per line scanner this
// processor runs, and the scanners' raw results are compared with each
// other.
//
// Input: 4 bytes of settings, then the file's bytes.

#include "core/data_lines.h"
#include "core/parallel_data_lines.h"
#include "core/store_rule.h"
#include "framework/base/lines/archive_lines.h"
#include "framework/base/lines/lf_line_scanner.h"
#include "cmemfile.h"
#include "parallel_conversion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The line rule: LF, CR LF or a lone CR ends a line; a CR as the last byte
// ends the line before it, if any; a last line without an end counts.
Lines ModelLines(std::string_view in)
{
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\n' && in[i] != '\r') {
            line += in[i];
            continue;
        }
        if (in[i] == '\r' && i + 1 == in.size())
            break;
        if (in[i] == '\r' && in[i + 1] == '\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The load rule with every N-th data line kept.
Lines ModelKept(const Lines& lines, std::size_t every)
{
    Lines kept;
    bool afterMarker = false;
    std::size_t index = 0;
    for (const std::string& line : lines) {
        if (line.compare(0, 5, "#DATA") == 0)
            afterMarker = true;
        else if (afterMarker && index++ % every == 0)
            kept.push_back(line);
    }
    return kept;
}

// The bytes of the model's kept lines, each followed by an LF.
std::string KeptBytes(const Lines& expected, int every)
{
    std::string wanted;
    for (const std::string& line : ModelKept(expected, static_cast<std::size_t>(every)))
        wanted.append(line).push_back('\n');
    return wanted;
}

void Check(bool good)
{
    if (!good)
        std::abort();
}

void ReadAll(CArchive& ar, const Lines& expected)
{
    CString line;
    for (const std::string& wanted : expected) {
        Check(ar.ReadString(line));
        Check(line.Str() == wanted);
    }
    Check(!ar.ReadString(line) && line.IsEmpty());
    Check(!ar.ReadString(line));
}

// SkipLines and ReadString in turns, `count` lines at a time.
void SkipAndRead(CArchive& ar, const Lines& expected, std::size_t count, char stop)
{
    std::size_t next = 0;
    for (;;) {
        std::size_t skipped = 0;
        while (skipped < count && next < expected.size() && !expected[next].starts_with(stop)) {
            ++skipped;
            ++next;
        }
        const spectrel::LineCount asked(static_cast<std::int64_t>(count));
        Check(spectrel::ArchiveLines(ar).SkipLines(asked, stop) ==
              spectrel::LineCount(static_cast<std::int64_t>(skipped)));
        std::string_view line;
        if (!ar.ReadString(line)) {
            Check(next == expected.size());
            return;
        }
        Check(next < expected.size() && line == expected[next]);
        ++next;
    }
}

void KeepEveryNth(CArchive& ar, const Lines& expected, int every)
{
    Lines kept;
    ForEachNthDataLine(ar, spectrel::LineCount(every), [&kept](std::string_view line) { kept.emplace_back(line); });
    Check(kept == ModelKept(expected, static_cast<std::size_t>(every)));
}

// The lines piece by piece: joined they are the lines, each begun by a
// first piece and ended by a last one, no piece longer than the buffer.
void ReadPieces(CArchive& ar, const Lines& expected, std::size_t bufferSize)
{
    Lines read;
    bool inLine = false;
    Check(!spectrel::ArchiveLines(ar).ForEachLinePiece([&](std::string_view piece, bool first, bool last) {
        Check(first == !inLine && piece.size() <= bufferSize);
        if (first)
            read.emplace_back();
        read.back().append(piece);
        inLine = !last;
        return true;
    }));
    Check(!inLine && read == expected);
}

// The converter's output, through a storing archive of `outBufferSize`:
// the kept lines, each followed by an LF.
void Convert(CArchive& ar, const Lines& expected, int every, std::size_t outBufferSize)
{
    CMemFile output;
    CArchive out(&output, CArchive::store, outBufferSize);
    StoreEveryNthDataLine(ar, out, every);
    out.Close();
    Check(output.Bytes() == KeptBytes(expected, every));
}

spectrel::FileSource MemorySource(const std::string& bytes)
{
    return {spectrel::ReadFromMemory(bytes), spectrel::ByteCount(static_cast<std::int64_t>(bytes.size())), "memory"};
}

// The converter's chunked conversion, chunks of `chunk` bytes on `threads`
// threads.
void ConvertInChunks(const std::string& bytes, const Lines& expected, int every, std::size_t chunk, std::size_t threads,
                     std::size_t bufferSize)
{
    ChunkedConversion how;
    how.threads = threads;
    how.chunkBytes = spectrel::ByteCount(static_cast<std::int64_t>(chunk));
    how.bufferBytes = bufferSize;
    CMemFile output;
    ConvertInChunks(MemorySource(bytes), output, every, how);
    Check(output.Bytes() == KeptBytes(expected, every));
}

// The parallel load with chunks of `chunk` bytes on `threads` threads:
// the data lines of the model.
void LoadInChunks(const std::string& bytes, const Lines& expected, std::size_t chunk, std::size_t threads,
                  std::size_t bufferSize)
{
    spectrel::ParallelLoad how;
    how.threads = threads;
    how.chunkBytes = spectrel::ByteCount(static_cast<std::int64_t>(chunk));
    how.bufferBytes = bufferSize;
    how.smallestFile = spectrel::ByteCount(0);
    CStringArray lines;
    AppendDataLinesInParallel(MemorySource(bytes), lines, spectrel::LineCount(INT32_MAX), how);
    Lines read;
    for (CStringArray::Index i(0); i < CStringArray::Index::End(lines.GetSize()); ++i)
        read.emplace_back(lines.ViewAt(i));
    Check(read == ModelKept(expected, 1));
}

// The byte SkipLines stops before: '#', or the first byte of the input
// (which begins a line) when that is no line end.
char StopByte(const std::string& bytes, std::uint8_t setting)
{
    if (setting & 1 || bytes.empty() || bytes[0] == '\n' || bytes[0] == '\r')
        return '#';
    return bytes[0];
}

struct ScanResult {
    const char* next;
    std::size_t skip;
    std::vector<ScannedLine> taken;
};

ScanResult ScanWith(spectrel::LineScanner scanner, const char* p, const char* end, char stop, std::size_t skip,
                    std::size_t every)
{
    ScannedLine taken[LineScan::kRoom];
    LineScan scan {skip, every, taken, 0};
    const spectrel::ScopedLineScanner use(scanner);
    const char* next = ScanLfLines(p, end, stop, scan);
    return {next, scan.skip, std::vector<ScannedLine>(taken, taken + scan.takenCount)};
}

bool Same(const ScanResult& a, const ScanResult& b)
{
    if (a.next != b.next || a.skip != b.skip || a.taken.size() != b.taken.size())
        return false;
    for (std::size_t i = 0; i < a.taken.size(); ++i)
        if (a.taken[i].begin != b.taken[i].begin || a.taken[i].length != b.taken[i].length)
            return false;
    return true;
}

// The start of the line after the one at `p`, by the line rule.
const char* AfterLine(const char* p, const char* end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    if (p + 1 < end && p[0] == '\r' && p[1] == '\n')
        ++p;
    return p < end ? p + 1 : end;
}

// ScanLfLines itself, portable and AVX2, from each line start where a scan
// of the input ends (stepping over the line it leaves, as the reader
// does): the same end, count left and lines taken.
void CompareScanners(const std::string& bytes, std::size_t skip, std::size_t every, char stop)
{
    using spectrel::LineScanner;
    const std::string held = bytes + std::string(kLineScanSlack, '\n');  // LFs past the end, to be ignored
    const char* p = held.data();
    const char* const end = p + bytes.size();
    std::size_t left = skip;
    while (p < end) {
        const ScanResult portable = ScanWith(LineScanner::portable, p, end, stop, left, every);
        Check(Same(portable, ScanWith(LineScanner::avx2, p, end, stop, left, every)));
        Check(portable.next >= p && portable.next <= end);
        left = every != 0 || portable.skip != 0 ? portable.skip : skip;
        p = portable.next == p ? AfterLine(p, end) : portable.next;
    }
}

void ReadOneWay(const std::uint8_t* settings, const std::string& bytes, const Lines& expected)
{
    const std::size_t bufferSize = 1 + settings[0] % 160;
    const std::size_t maxRead = 1 + settings[1] * 3u;
    const unsigned way = settings[2] % 7;
    const unsigned count = 1 + settings[3] % 20;
    CMemFile file(bytes, maxRead);
    CArchive ar(&file, CArchive::load, bufferSize);
    switch (way) {
    case 0: ReadAll(ar, expected); break;
    case 1: SkipAndRead(ar, expected, count, StopByte(bytes, settings[3])); break;
    case 2: KeepEveryNth(ar, expected, static_cast<int>(count)); break;
    case 3: ReadPieces(ar, expected, bufferSize); break;
    case 4: Convert(ar, expected, static_cast<int>(count), 1 + settings[2] / 7 % 40); break;
    case 5: LoadInChunks(bytes, expected, maxRead % 97 + 1, 1 + count % 8, bufferSize); break;
    case 6:
        ConvertInChunks(bytes, expected, static_cast<int>(count), maxRead % 97 + 1, 1 + settings[3] / 20 % 8,
                        bufferSize);
        break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!spectrel::CanRun(spectrel::LineScanner::avx2))
        std::fprintf(stderr, "This processor cannot run the AVX2 line scanner: only the portable one is fuzzed.\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
    const Lines expected = ModelLines(bytes);
    for (const spectrel::LineScanner scanner : spectrel::kLineScanners) {
        if (!spectrel::CanRun(scanner))
            continue;
        const spectrel::ScopedLineScanner use(scanner);
        ReadOneWay(data, bytes, expected);
    }
    if (spectrel::CanRun(spectrel::LineScanner::avx2))
        CompareScanners(bytes, data[1] / 2 % 70, data[1] & 1 ? 0 : 1 + data[3] % 20, StopByte(bytes, data[3]));
    return 0;
}
