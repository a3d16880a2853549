/*
 * Replaces the five characters special to XML in a single pass over the input. Inserted references
 * are not scanned again, so "<" becomes "&lt;" and not "&amp;lt;", but text already escaped is
 * escaped once more.
 */
#include "xml_text.h"

#include <array>
#include <utility>

namespace spectrel {

namespace {

constexpr std::array<std::pair<char, const char*>, 5> kEscapes {{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&apos;"},
}};

}  // namespace

std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const char* replacement = nullptr;
        for (const auto& [from, to] : kEscapes)
            if (c == from)
                replacement = to;
        if (replacement)
            escaped += replacement;
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace spectrel
