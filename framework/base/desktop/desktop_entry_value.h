#pragma once
// Values of a freedesktop.org desktop entry's string keys, and reading the
// keys of one group of such a file.

#include <map>
#include <string>

namespace spectrel {

// \ newline, tab and carriage return escaped.
std::string EscapeDesktopValue(const std::string& value);
// The inverse (\s is a blank as well).
std::string UnescapeDesktopValue(const std::string& value);

// The keys of `group` (without brackets) in the entry text, unescaped.
// Comments and other groups are skipped; the first of a repeated key counts.
std::map<std::string, std::string> ReadDesktopGroup(const std::string& text, const std::string& group);

}  // namespace spectrel
