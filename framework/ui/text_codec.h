#pragma once
// Bytes to screen text and back. A line of the program is bytes; for drawing
// it is read as UTF-8 when it is valid UTF-8, else as Latin-1, so that every
// byte shows as some character.

#include "framework/base/cstring.h"

#include <QString>

#include <string_view>

QString DecodeText(std::string_view bytes);
inline QString DecodeText(const CString& text) { return DecodeText(text.View()); }

// Text typed by the user, as UTF-8 bytes.
CString EncodeText(const QString& text);
