#pragma once
// The reading of a data line as a point: two numbers with a decimal point,
// each with an optional sign and exponent ("-1.5e-3", "+2", ".5"),
// separated by blanks or tabs, or by one comma or semicolon with blanks or
// tabs around it, blanks or tabs allowed at either end. Nothing else may be
// on the line; a number out of the range of double, "inf" or "nan" does not
// read.

#include <string_view>

struct SpectrumPoint {
    double x = 0;  // the wavenumber
    double y = 0;  // the ordinate
};

// Answers whether `line` reads as a point, and then fills `point`.
bool ReadPoint(std::string_view line, SpectrumPoint& point);

// 10 to the power `exponent` (0 to 22: those a double holds exactly), by
// which ReadPoint divides or multiplies a decimal's digits.
double ExactPowerOfTen(int exponent);

// Whether `line` holds only blanks and tabs (or nothing): such a line is
// passed over without being counted as unreadable.
bool IsBlankLine(std::string_view line);
