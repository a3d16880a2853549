/*
 * Slices, searches and rewrites the counted bytes of one std::string, clamping the positions
 * callers pass instead of rejecting them.
 */
#include "cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Keeps substr within range, where it cannot throw: negative becomes 0, too large becomes `limit`.
std::size_t Clamp(int value, std::size_t limit)
{
    return value < 0 ? 0 : std::min(static_cast<std::size_t>(value), limit);
}
}  // namespace

CString CString::Left(int count) const
{
    return CString(m_bytes.substr(0, Clamp(count, m_bytes.size())));
}

CString CString::Mid(int first) const
{
    return CString(m_bytes.substr(Clamp(first, m_bytes.size())));
}

CString CString::Mid(int first, int count) const
{
    const std::size_t from = Clamp(first, m_bytes.size());
    // For "abcdef", Mid(4, 10) cuts the count to 2 and gives "ef".
    return CString(m_bytes.substr(from, Clamp(count, m_bytes.size() - from)));
}

int CString::Find(char ch, int start) const
{
    const std::size_t at = m_bytes.find(ch, Clamp(start, m_bytes.size()));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    const std::size_t at = m_bytes.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* old, const char* replacement)
{
    const std::size_t oldLength = std::strlen(old);
    // An empty `old` matches everywhere, so the loop would never end.
    if (oldLength == 0)
        return 0;
    const std::size_t newLength = std::strlen(replacement);
    int count = 0;
    // Resumes after the inserted text: "a" to "aa" in "aa" gives "aaaa", count 2.
    for (std::size_t at = m_bytes.find(old); at != std::string::npos; at = m_bytes.find(old, at + newLength)) {
        m_bytes.replace(at, oldLength, replacement);
        ++count;
    }
    return count;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its list; `args` must stay fresh for the writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_bytes.clear();
    } else {
        // One extra byte for vsnprintf's closing NUL, dropped again by the resize.
        m_bytes.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(m_bytes.data(), m_bytes.size(), format, args);
        m_bytes.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
}
