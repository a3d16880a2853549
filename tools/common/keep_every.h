#pragma once
// The -n value both tools take: the interval of the lines kept.

#include <string>
#include <string_view>

// The value of switch `name`: a whole number from 1 up that fits an int.
// Answers an empty text when good, else what is wrong with it.
std::string ParsePositive(std::string_view name, std::string_view text, int& result);

// A whole number from 1 up that fits the document's interval; as ParsePositive.
std::string ParseKeepEvery(std::string_view text, int& keepEvery);

// Whether `text` is one or more of the digits 0-9 and nothing else.
bool AllDigits(std::string_view text);
