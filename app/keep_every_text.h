#pragma once
// The number that the text of the "Keep every" box stands for: leading
// white space (space, tab, LF, VT, FF, CR only), one optional sign, ASCII
// digits accumulated in 32 bits with wrap-around, the rest ignored. Text
// without a digit gives 0. Never fails.

#include <cstdint>
#include <string_view>

std::int32_t KeepEveryFromText(std::string_view text);
