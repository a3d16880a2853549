#pragma once
// Spectrum files for the converter tests, and what Spectrel's own open and
// save make of them.

#include <string>

// A spectrum of `points` data lines after a header and a "#DATA" line,
// with every kind of line the rules know: CR LF and lone CR ends, empty
// lines, later marker lines, data lines beginning with '#', NUL and high
// bytes, a line longer than the converter's buffer, no final line end.
std::string MixedSpectrum(int points, unsigned seed);

// An FTIR export as instruments write it: header, marker, one
// "wavenumber<TAB>absorbance" line per point, LF or CR LF ends.
std::string PlainSpectrum(int points, bool crLf);

// The bytes the document's open and save write for `input` and N.
std::string SavedByDocument(const std::string& input, int keepEvery);
