#pragma once
// Positions and amounts of lines and of bytes as distinct types, so that a
// line index is never taken for a byte offset, nor a count for an index.
// Each is one 64-bit integer and compiles to the same code as one; the raw
// value goes in only by explicit construction and comes out only by
// Get(), at the edges where a system or library call wants a plain number.
//
// The arithmetic is the one that has a meaning:
//   index + count -> index     index - count -> index
//   index - index -> count     count +/- count -> count
// and comparisons within one type. Nothing mixes lines with bytes.

#include "exceptions.h"

#include <climits>
#include <compare>
#include <cstdint>
#include <ostream>

namespace spectrel {

// An amount of `Unit`s (lines, bytes).
template <class Unit>
class Count {
public:
    using Raw = std::int64_t;

    constexpr Count() = default;
    constexpr explicit Count(Raw value) : m_value(value) {}

    constexpr Raw Get() const { return m_value; }

    friend constexpr Count operator+(Count a, Count b) { return Count(a.m_value + b.m_value); }
    friend constexpr Count operator-(Count a, Count b) { return Count(a.m_value - b.m_value); }
    constexpr Count& operator+=(Count other)
    {
        m_value += other.m_value;
        return *this;
    }
    constexpr Count& operator-=(Count other)
    {
        m_value -= other.m_value;
        return *this;
    }
    constexpr Count& operator++()
    {
        ++m_value;
        return *this;
    }
    constexpr Count& operator--()
    {
        --m_value;
        return *this;
    }
    friend constexpr auto operator<=>(Count, Count) = default;
    friend std::ostream& operator<<(std::ostream& out, Count count) { return out << count.m_value; }

private:
    Raw m_value = 0;
};

// A position among `Unit`s counted from 0 (line 0, byte 0).
template <class Unit>
class Index {
public:
    using Raw = std::int64_t;

    constexpr Index() = default;
    constexpr explicit Index(Raw value) : m_value(value) {}
    // The position just past the first `count` units: the end of a range
    // that starts at 0.
    static constexpr Index End(Count<Unit> count) { return Index(count.Get()); }

    constexpr Raw Get() const { return m_value; }

    friend constexpr Index operator+(Index at, Count<Unit> count) { return Index(at.m_value + count.Get()); }
    friend constexpr Index operator-(Index at, Count<Unit> count) { return Index(at.m_value - count.Get()); }
    friend constexpr Count<Unit> operator-(Index to, Index from) { return Count<Unit>(to.m_value - from.m_value); }
    constexpr Index& operator+=(Count<Unit> count)
    {
        m_value += count.Get();
        return *this;
    }
    constexpr Index& operator-=(Count<Unit> count)
    {
        m_value -= count.Get();
        return *this;
    }
    constexpr Index& operator++()
    {
        ++m_value;
        return *this;
    }
    constexpr Index& operator--()
    {
        --m_value;
        return *this;
    }
    friend constexpr auto operator<=>(Index, Index) = default;
    friend std::ostream& operator<<(std::ostream& out, Index at) { return out << at.m_value; }

private:
    Raw m_value = 0;
};

struct LineUnit;
struct ByteUnit;

using LineIndex = Index<LineUnit>;
using LineCount = Count<LineUnit>;
using ByteOffset = Index<ByteUnit>;
using ByteCount = Count<ByteUnit>;

// The raw value for an API that takes an int; CInvalidArgException when it
// does not fit.
template <class Value>
int CheckedInt(Value value)
{
    const auto raw = value.Get();
    if (raw < INT_MIN || raw > INT_MAX)
        throw CInvalidArgException();
    return static_cast<int>(raw);
}

}  // namespace spectrel
