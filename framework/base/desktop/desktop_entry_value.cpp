/*
 * Escapes and restores the text of desktop entry values, and reads one group into a map line by
 * line, tracking whether the current line lies inside that group.
 */
#include "desktop_entry_value.h"

#include <sstream>

namespace spectrel {

std::string EscapeDesktopValue(const std::string& value)
{
    std::string out;
    for (const char ch : value)
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    return out;
}

std::string UnescapeDesktopValue(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        // An unknown escape loses its backslash, which also covers the doubled backslash.
        default: out += value[i];
        }
    }
    return out;
}

std::map<std::string, std::string> ReadDesktopGroup(const std::string& text, const std::string& group)
{
    std::map<std::string, std::string> keys;
    std::istringstream stream(text);
    bool inGroup = false;
    for (std::string line; std::getline(stream, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The whole line must match, and any other header ends the group.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::size_t start = equals + 1;
        while (start < line.size() && line[start] == ' ')
            ++start;
        // Blanks around the equals sign are dropped before unescaping, so a leading \s survives as
        // a blank. emplace leaves an earlier key untouched.
        keys.emplace(key, UnescapeDesktopValue(line.substr(start)));
    }
    return keys;
}

}  // namespace spectrel
