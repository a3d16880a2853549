#include "command_line_info.h"

#include <strings.h>

#include <cstring>

namespace {

struct SwitchText {
    const char* text;
    bool ignoreCase;
};

constexpr SwitchText kSwitches[] = {
    {"pt", false},        {"p", false},          {"dde", false},      {"Register", true},   {"Regserver", true},
    {"Unregister", true}, {"Unregserver", true}, {"Embedding", true}, {"Automation", true},
};

}  // namespace

bool IsKnownSwitch(const char* text)
{
    for (const SwitchText& known : kSwitches)
        if ((known.ignoreCase ? ::strcasecmp(text, known.text) : std::strcmp(text, known.text)) == 0)
            return true;
    return false;
}

void CCommandLineInfo::ParseParam(const char* param, bool isFlag, bool isLast)
{
    // Switches get their effects with the shell requests.
    if (!isFlag && m_strFileName.IsEmpty())
        m_strFileName = param;
    if (isLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const char* argument = arguments[i].GetString();
        const bool isFlag = argument[0] == '-' || (argument[0] == '/' && IsKnownSwitch(argument + 1));
        info.ParseParam(isFlag ? argument + 1 : argument, isFlag, i + 1 == arguments.size());
    }
}
