#pragma once
// CString: the framework's 8-bit text string.
//
// Bytes are held exactly as they came: no character set, no line-end
// conversion. Unlike a C string the length is counted, so a NUL byte is an
// ordinary byte and a line holding one passes through byte for byte.

#include <cstddef>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_bytes(text ? text : "") {}  // NOLINT: implicit like the framework's
    CString(const char* bytes, std::size_t length) : m_bytes(bytes, length) {}
    explicit CString(std::string_view bytes) : m_bytes(bytes) {}
    explicit CString(std::string bytes) : m_bytes(std::move(bytes)) {}

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    std::size_t Size() const { return m_bytes.size(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    void Empty() { m_bytes.clear(); }

    // NUL-terminated; bytes after an inner NUL are still there (see Size()).
    const char* GetString() const { return m_bytes.c_str(); }
    std::string_view View() const { return m_bytes; }
    const std::string& Str() const { return m_bytes; }
    std::string& Str() { return m_bytes; }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;
    int ReverseFind(char ch) const;
    int Replace(const char* old, const char* replacement);
    bool StartsWith(std::string_view prefix) const { return View().starts_with(prefix); }

    // printf-style formatting, replacing the contents.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CString& operator+=(const CString& other)
    {
        m_bytes += other.m_bytes;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        m_bytes += text;
        return *this;
    }

    friend CString operator+(CString a, const CString& b)
    {
        a += b;
        return a;
    }
    friend CString operator+(CString a, const char* b)
    {
        a += b;
        return a;
    }
    friend CString operator+(const char* a, const CString& b) { return CString(a) + b; }
    friend bool operator==(const CString& a, const CString& b) = default;
    friend auto operator<=>(const CString& a, const CString& b) = default;
    friend bool operator==(const CString& a, const char* b) { return a.m_bytes == b; }

private:
    std::string m_bytes;
};
