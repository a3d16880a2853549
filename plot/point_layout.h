#pragma once
// PointLayout: where the characters of one data line lie, so that lines of
// the same layout (the same length, every character that is not a digit
// the same and in the same place) are read without being parsed again:
// each number's digits are taken from their known places. Only lines that
// ReadPoint reads exactly by one division of at most 15 digits are learned:
// a line in such a layout reads to the same point by ReadPoint.

#include "number_pair.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

struct PointLayout {
    // The shortest and the longest line learned: such a line lies in two
    // blocks of 16 bytes, its first and its last, that may overlap.
    static constexpr std::size_t kLeastBytes = 16;
    static constexpr std::size_t kMostBytes = 32;

    std::size_t size = 0;  // 0: none learned
    // The line's first and last 16 bytes, each digit as '0'.
    alignas(16) unsigned char head[16] = {};
    alignas(16) unsigned char tail[16] = {};
    // Per number (x, then y): the places in its block (x in the head, y in
    // the tail) of its digits, right-aligned, 0x80 where there is none.
    alignas(16) unsigned char digits[2][16] = {};
    double divisor[2] = {1, 1};  // 10 to the number of digits after the point
    bool negative[2] = {false, false};

    // Learns the layout of `line`, which ReadPoint reads; answers whether
    // it could (else the layout is none).
    bool Learn(std::string_view line);
};

// Whether the processor can read lines by their layout.
bool CanReadByLayout();
// Reads `line` by `layout` when it is in that layout, its size checked by
// the caller: answers its x and sets `y`; answers NaN (which no line reads
// as) when it is not. The numbers come back apart, not as one point: a
// point written as two numbers and read back at once as a pair waits for
// the writes to land.
double ReadByLayout(const PointLayout& layout, std::string_view line, double& y);
// Reads lines[0], lines[1], ... below `count` by `layout` as ReadByLayout
// does, each one's point into `points`, up to the first line that is not in
// that layout (its size included); answers how many were.
std::size_t ReadRunByLayout(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                            SpectrumPoint* points);
