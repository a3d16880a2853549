#pragma once
// A GoogleTest name for a table row: its description with every character
// that is not a letter or digit replaced by "_".

#include <cctype>
#include <string>

inline std::string CaseName(const char* description)
{
    std::string name;
    for (const char ch : std::string(description))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

#define SPECTREL_CASE_NAMES [](const auto& row) { return CaseName(row.param.name); }
