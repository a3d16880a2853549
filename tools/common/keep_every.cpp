/*
 * Checks a numeric switch value in stages so that each kind of bad text gets its own message, and
 * assigns the caller's int only on success.
 */
#include "keep_every.h"

#include <algorithm>
#include <charconv>
#include <climits>

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ParsePositive(std::string_view name, std::string_view text, int& result)
{
    const std::string option(name);
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    if (text.empty())
        return option + " needs a whole number from 1 up, and its value is empty";
    // Catches "-5" and "-0" as numbers out of range, before the digit check would call them no
    // number.
    if (text.front() == '-' && AllDigits(text.substr(1)))
        return option + " must be at least 1, not " + quoted;
    if (!AllDigits(text))
        return option + " takes a whole number from 1 up, not " + quoted;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 2147483648 fits a long long and fails against INT_MAX; twenty nines overflow even that and
    // set error.
    if (error != std::errc() || end != text.data() + text.size() || value > INT_MAX)
        return option + " must be at most " + std::to_string(INT_MAX) + ", not " + quoted;
    if (value < 1)
        return option + " must be at least 1, not " + quoted;
    result = static_cast<int>(value);
    return {};
}

std::string ParseKeepEvery(std::string_view text, int& keepEvery)
{
    return ParsePositive("-n", text, keepEvery);
}
