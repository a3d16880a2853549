#pragma once
// The characters of a line as a device shows them: decoded by the program's
// byte-to-text rule (text_codec.h), and a tab as one blank character cell,
// the width of a space, never a jump to a tab stop. Drawing and measuring
// both go through here, so that a text's extent is the width it is drawn
// with.
//
// For drawing, only the start of a line that can show in a band of given
// width is decoded, so that a line of any length costs about what fits on
// the screen or the page.

#include <QString>

#include <cstdint>
#include <string_view>

class QFontMetrics;

// All of `text`, as it is shown.
QString ShownText(std::string_view text);

// The start of `line` that covers the band [0, width) when the line is
// drawn from x = 0 in the font of `metrics`: its characters up to the first
// one that starts more than a widest glyph (QFontMetrics::maxWidth) past
// the band's end, cut at a character boundary, read in the encoding that
// LineEncoding gives for that start. The same characters as the start of
// ShownText(line), where the encoding comes out the same. Empty when the
// band has no room; at most 2 x (width + widest glyph) + 64 characters,
// so that characters without any advance cannot make it unbounded. A
// right-to-left run that goes on past the cut is laid out as cut.
QString VisibleText(std::string_view line, const QFontMetrics& metrics, std::int64_t width);
