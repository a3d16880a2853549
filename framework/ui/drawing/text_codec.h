#pragma once
// Bytes to screen text and back. A line of the program is bytes; for drawing
// it is read as UTF-8 when it is valid UTF-8, else as Latin-1, so that every
// byte shows as some character.

#include "framework/base/cstring.h"

#include <QString>

#include <cstddef>
#include <string_view>

// How the bytes of a line are read as characters.
enum class TextEncoding { utf8, latin1 };

// The encoding for showing the first `shown` bytes of `line` (all of it
// when `shown` is at least its size): UTF-8 when the line is valid UTF-8,
// else Latin-1. Whether it is valid is looked at in the line's first
// `shown` + kEncodingLookahead bytes only, so that the cost stays bounded
// however long the line is: a line that fits in that window is decided
// exactly; a longer one is read as UTF-8 when the window is valid UTF-8
// (its last sequence may go on past the window). When the shown bytes are
// ASCII both readings give the same characters and nothing more is looked
// at.
constexpr std::size_t kEncodingLookahead = 64 * 1024;
TextEncoding LineEncoding(std::string_view line, std::size_t shown);

// `bytes` read in `encoding`; with UTF-8, `bytes` must end at a character
// boundary (CharacterEnd) or at the end of the line. The first character
// of a line is read as DecodeText reads it.
QString DecodeText(std::string_view bytes, TextEncoding encoding);

// The first character boundary at or after byte `at` of `line` read in
// `encoding` (at most line.size()): a UTF-8 sequence is never split.
std::size_t CharacterEnd(std::string_view line, std::size_t at, TextEncoding encoding);

// All of `bytes`, read as LineEncoding decides for the whole.
QString DecodeText(std::string_view bytes);
inline QString DecodeText(const CString& text)
{
    return DecodeText(text.View());
}

// Text typed by the user, as UTF-8 bytes.
CString EncodeText(const QString& text);
