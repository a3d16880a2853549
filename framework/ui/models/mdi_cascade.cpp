/*
 * The constructor settles how many steps the cascade has, and PlaceOf derives each position and
 * the common size from that number.
 */
#include "mdi_cascade.h"

#include <algorithm>

MdiCascade::MdiCascade(int areaWidth, int areaHeight, int step, int windows)
    : m_nWidth(std::max(areaWidth, 0)), m_nHeight(std::max(areaHeight, 0)), m_nStep(std::max(step, 0))
{
    // A zero step would divide by zero below; the stagger stays 0.
    if (m_nStep == 0)
        return;
    const int shorter = std::min(m_nWidth, m_nHeight);
    // For 800 by 600 and step 20, 600 / 60 gives 10 steps; 15 windows raise that to min(14, 15) =
    // 14.
    m_nStagger = std::max(shorter / (3 * m_nStep), std::min(windows - 1, shorter / (2 * m_nStep)));
}

MdiPlacement MdiCascade::PlaceOf(int index) const
{
    const int offset = m_nStep * (std::max(index, 0) % Places());
    return {offset, offset, m_nWidth - m_nStagger * m_nStep, m_nHeight - m_nStagger * m_nStep};
}
