#pragma once
// The arithmetic of the scrolling view, free of any window so that it can
// be checked on its own: default steps, which scroll bars are shown, the
// scroll range, and how a range beyond the 32 bits of a scroll bar is
// mapped onto one.

#include "geometry.h"

#include <cstdint>

// Default step rule, per axis, truncating: page = extent / 10, line = page / 10.
CSize64 DefaultPageStep(CSize64 extent);
CSize64 DefaultLineStep(CSize64 extent);

struct ScrollBarNeeds {
    bool vertical = false;
    bool horizontal = false;
};

// Which bars an extent needs in a client area of `client` pixels measured
// without bars; a bar takes `barWidth` (vertical) or `barHeight`
// (horizontal) pixels from the other axis.
ScrollBarNeeds NeededScrollBars(CSize64 extent, CSize64 client, int barWidth, int barHeight);

// The last scroll position on an axis: extent - client, at least 0.
std::int64_t ScrollRange(std::int64_t extent, std::int64_t client);

std::int64_t ClampScroll(std::int64_t position, std::int64_t range);

// A position range 0..range shown on a scroll bar whose values are 32-bit.
// Up to INT_MAX the bar shows positions as they are; beyond, each bar step
// stands for `scale` pixels, and the bar's last value stands for the last
// position exactly, so the end of the document is always reachable.
class ScrollBarMapping {
public:
    ScrollBarMapping() = default;
    explicit ScrollBarMapping(std::int64_t range);

    int BarMaximum() const { return m_nBarMax; }
    int ToBar(std::int64_t position) const;
    std::int64_t FromBar(int value) const;
    int ToBarLength(std::int64_t pixels) const;
    std::int64_t Scale() const { return m_nScale; }

private:
    std::int64_t m_nRange = 0;
    std::int64_t m_nScale = 1;
    int m_nBarMax = 0;
};
