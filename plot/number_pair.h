#pragma once
// The reading of a data line as a point: two numbers with a decimal point,
// each with an optional sign and exponent ("-1.5e-3", "+2", ".5"),
// separated by blanks or tabs, or by one comma or semicolon with blanks or
// tabs around it, blanks or tabs allowed at either end. Nothing else may be
// on the line; a number out of the range of double, "inf" or "nan" does not
// read.

#include <cstddef>
#include <string_view>

struct SpectrumPoint {
    double x = 0;  // the wavenumber
    double y = 0;  // the ordinate
};

// Answers whether `line` reads as a point, and then fills `point`.
bool ReadPoint(std::string_view line, SpectrumPoint& point);

// A line already known to read as a point, read as ReadPoint reads it in
// two steps, the second only where it is needed: its x, with where the x
// ends; then its y from there.
bool ReadPointX(std::string_view line, double& x, std::size_t& end);
bool ReadPointY(std::string_view line, std::size_t from, double& y);

// Whether `line` holds only blanks and tabs (or nothing): such a line is
// passed over without being counted as unreadable.
bool IsBlankLine(std::string_view line);
