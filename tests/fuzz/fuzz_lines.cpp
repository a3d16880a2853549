// libFuzzer target: random bytes through the line archive, the converter
// and the parallel load, with the archive's buffer size, the file's read
// size (or the chunk size and thread count) and the way of reading also
// taken from the input, compared with a reference model of the rules
// written here on its own.
//
// Input: 4 bytes of settings, then the file's bytes.

#include "core/data_lines.h"
#include "core/parallel_data_lines.h"
#include "core/store_rule.h"
#include "framework/base/archive_lines.h"
#include "cmemfile.h"
#include "parallel_conversion.h"

#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t bufferSize = 1 + data[0] % 160;
    const std::size_t maxRead = 1 + data[1] * 3u;
    const unsigned way = data[2] % 7;
    const unsigned count = 1 + data[3] % 20;
    const std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
    const Lines expected = ModelLines(bytes);

    CMemFile file(bytes, maxRead);
    CArchive ar(&file, CArchive::load, bufferSize);
    switch (way) {
    case 0: ReadAll(ar, expected); break;
    case 1: SkipAndRead(ar, expected, count, StopByte(bytes, data[3])); break;
    case 2: KeepEveryNth(ar, expected, static_cast<int>(count)); break;
    case 3: ReadPieces(ar, expected, bufferSize); break;
    case 4: Convert(ar, expected, static_cast<int>(count), 1 + data[2] / 7 % 40); break;
    case 5: LoadInChunks(bytes, expected, maxRead % 97 + 1, 1 + count % 8, bufferSize); break;
    case 6:
        ConvertInChunks(bytes, expected, static_cast<int>(count), maxRead % 97 + 1, 1 + data[3] / 20 % 8, bufferSize);
        break;
    default: break;
    }
    return 0;
}
