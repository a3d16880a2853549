#pragma once
// The -n value both tools take: the interval of the lines kept.

#include <string>
#include <string_view>

// A whole number from 1 up that fits the document's interval. Answers an
// empty text when good, else what is wrong with it.
std::string ParseKeepEvery(std::string_view text, int& keepEvery);

// Whether `text` is one or more of the digits 0-9 and nothing else.
bool AllDigits(std::string_view text);
