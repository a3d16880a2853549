/*
 * Computes steps, bar visibility and scroll limits from 64-bit extents, and divides positions by a
 * whole-number scale so that they fit a 32-bit scroll bar.
 */
#include "scroll_arithmetic.h"

#include <algorithm>
#include <climits>

CSize64 DefaultPageStep(CSize64 extent)
{
    return {extent.cx / 10, extent.cy / 10};
}

CSize64 DefaultLineStep(CSize64 extent)
{
    const CSize64 page = DefaultPageStep(extent);
    return {page.cx / 10, page.cy / 10};
}

ScrollBarNeeds NeededScrollBars(CSize64 extent, CSize64 client, int barWidth, int barHeight)
{
    ScrollBarNeeds needs;
    needs.vertical = extent.cy > client.cy;
    needs.horizontal = extent.cx > client.cx - (needs.vertical ? barWidth : 0);
    // The horizontal bar takes height, which can call for the vertical one too: extent 120 by 95
    // in a client of 100 by 100 with bars of 10 needs both, as 95 > 90.
    if (needs.horizontal && !needs.vertical)
        needs.vertical = extent.cy > client.cy - barHeight;
    return needs;
}

std::int64_t ScrollRange(std::int64_t extent, std::int64_t client)
{
    return std::max<std::int64_t>(0, extent - client);
}

std::int64_t ClampScroll(std::int64_t position, std::int64_t range)
{
    // The range must not be negative, which ScrollRange ensures.
    return std::clamp<std::int64_t>(position, 0, range);
}

ScrollBarMapping::ScrollBarMapping(std::int64_t range) : m_nRange(std::max<std::int64_t>(0, range))
{
    // Rounded up so that the bar maximum fits an int: a range of 3,000,000,000 gives scale 2 and
    // maximum 1,500,000,000.
    m_nScale = m_nRange <= INT_MAX ? 1 : (m_nRange + INT_MAX - 1) / INT_MAX;
    m_nBarMax = static_cast<int>(m_nRange / m_nScale);
}

int ScrollBarMapping::ToBar(std::int64_t position) const
{
    if (position >= m_nRange)
        return m_nBarMax;
    return static_cast<int>(std::max<std::int64_t>(0, position) / m_nScale);
}

std::int64_t ScrollBarMapping::FromBar(int value) const
{
    // Multiplying back would lose the remainder of the division, so the bar's end returns the
    // exact range.
    if (value >= m_nBarMax)
        return m_nRange;
    return std::max(0, value) * m_nScale;
}

int ScrollBarMapping::ToBarLength(std::int64_t pixels) const
{
    return static_cast<int>(std::clamp<std::int64_t>(pixels / m_nScale, 1, INT_MAX));
}
