/*
 * Parses a shell command text by matching a fixed prefix and then cutting out names between double
 * quotes. One position runs through the text, resting on a name's closing quote after each
 * TakeName.
 */
#include "dde_command.h"

#include <string_view>

namespace {

struct Prefix {
    std::string_view text;
    DdeCommand::Verb verb;
};

// Each prefix ends with the opening quote, so its length is where the file name starts; the
// bracket keeps "[print(" from matching a printto text.
constexpr Prefix kPrefixes[] = {
    {"[open(\"", DdeCommand::Open},
    {"[print(\"", DdeCommand::Print},
    {"[printto(\"", DdeCommand::PrintTo},
};

// The name from `position` to the next double quote; `position` moves to
// that quote. False when there is none.
bool TakeName(std::string_view text, std::size_t& position, CString& name)
{
    const std::size_t quote = text.find('"', position);
    if (quote == std::string_view::npos)
        return false;
    // Two adjacent quotes give an empty name, which is accepted.
    name = CString(text.data() + position, quote - position);
    position = quote;
    return true;
}

}  // namespace

std::optional<DdeCommand> ParseDdeCommand(const CString& text)
{
    const std::string_view all(text.Str());
    for (const Prefix& prefix : kPrefixes) {
        if (all.substr(0, prefix.text.size()) != prefix.text)
            continue;
        DdeCommand command;
        command.verb = prefix.verb;
        std::size_t position = prefix.text.size();
        if (!TakeName(all, position, command.fileName))
            return std::nullopt;
        if (prefix.verb == DdeCommand::PrintTo)
            for (CString* name : {&command.printerName, &command.driverName, &command.portName}) {
                // The three characters are the closing quote, the comma and the next opening
                // quote; skipping them lands on the next name's first character.
                if (all.substr(position, 3) != "\",\"")
                    return std::nullopt;
                position += 3;
                if (!TakeName(all, position, *name))
                    return std::nullopt;
            }
        return command;
    }
    return std::nullopt;
}
