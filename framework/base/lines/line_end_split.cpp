#include "line_end_split.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace spectrel {

namespace {

// The window read at a time while looking for an LF.
constexpr std::size_t kWindow = 64 * 1024;

// The offset of the first LF at or after `from`, if any before `end`.
std::optional<ByteOffset> FindLf(const ReadAt& read, ByteOffset from, ByteOffset end, std::vector<char>& window)
{
    for (ByteOffset at = from; at < end;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<ByteCount::Raw>((end - at).Get(), kWindow));
        const std::size_t n = read(window.data(), wanted, at);
        if (n == 0)
            return std::nullopt;  // the file got shorter
        if (const void* lf = std::memchr(window.data(), '\n', n))
            return at + ByteCount(static_cast<const char*>(lf) - window.data());
        at += ByteCount(static_cast<ByteCount::Raw>(n));
    }
    return std::nullopt;
}

}  // namespace

std::vector<ByteOffset> SplitAfterLineEnds(const ReadAt& read, ByteCount size, ByteOffset firstSplit,
                                           ByteCount chunkBytes)
{
    const ByteOffset end = ByteOffset::End(size);
    std::vector<ByteOffset> bounds {ByteOffset(0)};
    std::vector<char> window(kWindow);
    for (ByteCount::Raw k = 1;; ++k) {
        const ByteOffset target = std::max(firstSplit, ByteOffset(0) + ByteCount(k * chunkBytes.Get()));
        if (target >= end)
            break;
        if (target < bounds.back())
            continue;
        const std::optional<ByteOffset> lf = FindLf(read, target, end, window);
        if (!lf || *lf + ByteCount(1) >= end)
            break;
        bounds.push_back(*lf + ByteCount(1));
    }
    bounds.push_back(end);
    return bounds;
}

}  // namespace spectrel
