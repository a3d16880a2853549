#pragma once
// The labels a spectrum file's header gives its figure: the lines before the
// first marker line that begin "##TITLE=", "##XUNITS=", "##YUNITS=" (or the
// plain "Title:", "X units:", "Y units:" some exports write). The header is
// scanned from the raw bytes as they are read, so that the data lines are
// still read by the document's rule alone; a CR or LF ends a header line.

#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

struct HeaderLabels {
    std::string title;
    std::string xUnits;
    std::string yUnits;
};

class HeaderScan {
public:
    // The next bytes of the file, in order.
    void Take(std::string_view bytes);
    // Whether the marker line has been seen (nothing more is looked at).
    bool Done() const { return m_done; }
    // The labels found so far, as UTF-8 text that XML may hold.
    const HeaderLabels& Labels() const { return m_labels; }

private:
    void EndLine();

    // A header line longer than this is looked at by its start only.
    static constexpr std::size_t kLineRoom = 512;

    HeaderLabels m_labels;
    std::string m_line;
    bool m_done = false;
};

// `text` made valid UTF-8 (each stray byte becomes U+FFFD) without control
// characters, blanks trimmed at both ends.
std::string PrintableText(std::string_view text);

// The axis labels for units from the header: known unit names read as
// people write them ("1/CM" is "Wavenumber (cm⁻¹)"), any other name as it
// is; without units the defaults: "Wavenumber (cm⁻¹)", and "Absorbance"
// unless the ordinates look like percent transmittance.
std::string XAxisLabel(std::string_view units);
std::string YAxisLabel(std::string_view units, double minY, double maxY);

// One axis label for spectra drawn on the same axis, given their distinct
// labels: the one label when they agree, else all of them, said to be
// mixed ("Mixed units: Absorbance | Transmittance (%)").
std::string MixedUnitsLabel(const std::vector<std::string>& labels);
