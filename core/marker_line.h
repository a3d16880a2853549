#pragma once
// The marker line: a line whose first five bytes are "#DATA", compared byte
// for byte at the very first byte of the line; anything may follow.

#include <string_view>

inline constexpr std::string_view kMarkerStart = "#DATA";

inline bool IsMarkerLine(std::string_view line)
{
    return line.starts_with(kMarkerStart);
}

// A line that does not begin with this byte is no marker line.
inline constexpr char kMarkerFirstByte = kMarkerStart.front();
