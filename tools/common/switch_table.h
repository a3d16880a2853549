#pragma once
// The tools' command-line reading, from a table of switches: words that do
// not begin with '-' (and "-" itself) are inputs; "--" ends the switches; a
// switch may be given once; one that takes a value takes the next word.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

template <class Options>
struct Switch {
    std::string_view name;
    bool takesValue;
    // Applies the switch; answers what is wrong with its value, or "".
    std::string (*apply)(Options& options, std::string_view value);
};

// The switches every tool has: -h/--help and --version.
template <class Options>
std::string ShowHelp(Options& options, std::string_view)
{
    options.action = Options::Action::help;
    return {};
}

template <class Options>
std::string ShowVersion(Options& options, std::string_view)
{
    options.action = Options::Action::version;
    return {};
}

// Reads `args` into `options` (inputs appended to `options.inputs`) and
// `given` (the names of the switches given). Stops at the first fault, and
// after a switch that sets `options.action` to other than its first value
// (help, version). Answers what is wrong, or "".
template <class Options, std::size_t N>
std::string ReadSwitches(const std::vector<std::string>& args, const std::array<Switch<Options>, N>& switches,
                         Options& options, std::vector<std::string_view>& given)
{
    bool switchesEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (switchesEnded || arg == "-" || !arg.starts_with("-")) {
            options.inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            switchesEnded = true;
            continue;
        }
        const auto entry = std::find_if(switches.begin(), switches.end(),
                                        [arg](const Switch<Options>& candidate) { return candidate.name == arg; });
        if (entry == switches.end())
            return "unknown option '" + std::string(arg) + "'";
        if (std::find(given.begin(), given.end(), entry->name) != given.end())
            return std::string(arg) + " is given more than once";
        given.push_back(entry->name);
        std::string_view value;
        if (entry->takesValue) {
            if (i + 1 == args.size())
                return std::string(arg) + " needs a value";
            value = args[++i];
        }
        std::string error = entry->apply(options, value);
        if (!error.empty() || options.action != decltype(options.action) {})
            return error;
    }
    return {};
}
