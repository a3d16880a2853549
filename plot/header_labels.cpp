/*
 * Picks the title and units out of header lines as bytes arrive, and turns units into axis labels.
 * HeaderScan::Take gathers bytes in m_line, which lasts from call to call, so a line may be split
 * between calls. EndLine stores the values of a finished line, cleaned by PrintableText, and ends
 * the scan at a marker line. XAxisLabel and YAxisLabel fall back on defaults when the units are
 * empty.
 */
#include "header_labels.h"

#include "core/marker_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

struct HeaderKey {
    std::string_view start;
    std::string HeaderLabels::*label;
};

// Two spellings lead to each field. A key must stand at the very start of the line and match in
// case, unlike the unit names below.
constexpr std::array<HeaderKey, 6> kHeaderKeys {{
    {"##TITLE=", &HeaderLabels::title},
    {"##XUNITS=", &HeaderLabels::xUnits},
    {"##YUNITS=", &HeaderLabels::yUnits},
    {"Title:", &HeaderLabels::title},
    {"X units:", &HeaderLabels::xUnits},
    {"Y units:", &HeaderLabels::yUnits},
}};

// Unit names as the header writes them (compared without case), and the
// axis label they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kUnitLabels {{
    {"1/CM", "Wavenumber (cm⁻¹)"},
    {"CM-1", "Wavenumber (cm⁻¹)"},
    {"CM^-1", "Wavenumber (cm⁻¹)"},
    {"MICROMETERS", "Wavelength (µm)"},
    {"NANOMETERS", "Wavelength (nm)"},
    {"ABSORBANCE", "Absorbance"},
    {"TRANSMITTANCE", "Transmittance"},
    {"%T", "Transmittance (%)"},
    {"REFLECTANCE", "Reflectance"},
}};

constexpr std::string_view kDefaultX = "Wavenumber (cm⁻¹)";
constexpr std::string_view kDefaultY = "Absorbance";
constexpr std::string_view kPercentY = "Transmittance (%)";

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               // toupper is undefined for negative values other than EOF, which a plain char above
               // 0x7F can be.
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text)
{
    // Reads the first byte unchecked, so `text` must not be empty; PrintableText's loop sees to
    // that.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate, such as ED A0 80 for U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // F4 90 would begin a code point past U+10FFFF.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

void HeaderScan::Take(std::string_view bytes)
{
    for (char c : bytes) {
        if (m_done)
            return;
        // CR LF ends a line twice, the second time an empty one that matches no key. Bytes past
        // kLineRoom are dropped, but the line's end is still noticed.
        if (c == '\r' || c == '\n')
            EndLine();
        else if (m_line.size() < kLineRoom)
            m_line.push_back(c);
    }
}

void HeaderScan::EndLine()
{
    if (IsMarkerLine(m_line)) {
        m_done = true;
        return;
    }
    // The first value that is not blank wins: after an empty "##TITLE=", a later "Title: A" still
    // sets the title.
    for (const HeaderKey& key : kHeaderKeys)
        if (m_line.starts_with(key.start) && (m_labels.*key.label).empty())
            m_labels.*key.label = PrintableText(std::string_view(m_line).substr(key.start.size()));
    m_line.clear();
}

std::string PrintableText(std::string_view text)
{
    std::string printable;
    while (!text.empty()) {
        const std::size_t length = Utf8Length(text);
        if (length == 0)
            printable += kReplacement;
        else if (length > 1 || static_cast<unsigned char>(text[0]) >= 0x20)
            printable.append(text.substr(0, length));
        else if (text[0] == '\t')
            printable += ' ';
        // An invalid byte is skipped alone, so reading resumes right after it: FF 41 gives U+FFFD
        // and "A". Without the minimum of 1 the loop would never end.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    const std::size_t first = printable.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return printable.substr(first, printable.find_last_not_of(' ') - first + 1);
}

namespace {

std::string UnitLabel(std::string_view units)
{
    for (const auto& [name, label] : kUnitLabels)
        if (SameWithoutCase(units, name))
            return std::string(label);
    // An unlisted unit becomes the label as written.
    return std::string(units);
}

}  // namespace

std::string XAxisLabel(std::string_view units)
{
    return units.empty() ? std::string(kDefaultX) : UnitLabel(units);
}

std::string YAxisLabel(std::string_view units, double minY, double maxY)
{
    if (!units.empty())
        return UnitLabel(units);
    // Absorbance rarely goes above 6; percent transmittance spans tens
    // within a little beyond 0 to 100.
    const bool looksLikePercent = minY >= -5 && maxY <= 110 && maxY > 10;
    // Values from 3 to 98 give "Transmittance (%)"; values from 0 to 1.2 give "Absorbance".
    return std::string(looksLikePercent ? kPercentY : kDefaultY);
}

std::string MixedUnitsLabel(const std::vector<std::string>& labels)
{
    if (labels.size() <= 1)
        return labels.empty() ? std::string() : labels.front();
    // "Absorbance" and "Reflectance" give "Mixed units: Absorbance | Reflectance".
    std::string text = "Mixed units:";
    for (std::size_t i = 0; i < labels.size(); ++i)
        text += (i == 0 ? " " : " | ") + labels[i];
    return text;
}
