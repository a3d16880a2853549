#pragma once
// Series lines held as strings, for the summary and loss tests.

#include "plot/point_summary.h"

#include <string>
#include <vector>

class TextLines : public SeriesLines {
public:
    explicit TextLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    std::uint64_t Count() const override { return m_lines.size(); }
    std::string_view Line(std::uint64_t index) const override { return m_lines.at(index); }

private:
    std::vector<std::string> m_lines;
};
