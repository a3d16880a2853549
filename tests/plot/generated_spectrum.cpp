/*
 * Makes spectrum text on demand: Read hands out pending bytes and refills them line by line when
 * they run out, so memory stays near the size of one read however many points there are.
 */
#include "generated_spectrum.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// `value` millionths as "whole.fraction" with six decimals.
void AppendMillionths(std::string& text, std::uint64_t value)
{
    text += std::to_string(value / 1000000);
    char fraction[7] = "000000";
    // Fills digits from the right and keeps leading zeros: 42 becomes 0.000042.
    for (std::uint64_t rest = value % 1000000, k = 6; k-- > 0; rest /= 10)
        fraction[k] = static_cast<char>('0' + rest % 10);
    text.push_back('.');
    text.append(fraction, 6);
}

}  // namespace

CGeneratedSpectrum::CGeneratedSpectrum(std::uint64_t points) : m_points(points)
{
    m_strFileName = "generated spectrum";
    m_bRegular = false;
    m_pending = "##TITLE=Generated\n##XUNITS=1/CM\n#DATA\n";
}

void CGeneratedSpectrum::MakeLine()
{
    const std::uint64_t i = m_next++;
    // x = 4000 - i / 16384 in millionths (rounded); y a triangle wave.
    AppendMillionths(m_pending, 4000000000ULL - (i * 1000000ULL + 8192) / 16384);
    m_pending += '\t';
    // Rises from 0.2 at phase 0 to 0.8 at 1000000, then falls back.
    const std::uint64_t phase = i % 2000000;
    AppendMillionths(m_pending, 200000 + (phase < 1000000 ? phase : 2000000 - phase) * 6 / 10);
    m_pending += '\n';
}

std::size_t CGeneratedSpectrum::Read(void* buffer, std::size_t count)
{
    if (m_taken == m_pending.size()) {
        m_pending.clear();
        m_taken = 0;
        while (m_pending.size() < count && m_next < m_points)
            MakeLine();
    }
    // Refilling stops at a whole line, so bytes beyond count wait for the next call.
    const std::size_t n = std::min(count, m_pending.size() - m_taken);
    std::memcpy(buffer, m_pending.data() + m_taken, n);
    m_taken += n;
    return n;
}
