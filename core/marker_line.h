#pragma once
// The marker line: a line whose first five bytes are "#DATA", compared byte
// for byte at the very first byte of the line; anything may follow.

#include <string_view>

inline bool IsMarkerLine(std::string_view line)
{
    return line.starts_with("#DATA");
}
