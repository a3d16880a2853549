/*
 * Turns command line arguments into a request record. ParseCommandLineArguments classifies each
 * argument and passes it to ParseParam, which sends switches to ParseFlag and names to ParseName,
 * then lets ParseLast settle the request after the final one. Order matters, because a name is
 * judged by the request in force when it arrives.
 */
#include "command_line_info.h"

#include <strings.h>

#include <cstring>

namespace {

// What a switch does to the record.
enum class SwitchEffect { PrintTo, Print, Register, Unregister, Dde, Embedding, Automation };

struct SwitchText {
    const char* text;
    bool ignoreCase;
    SwitchEffect effect;
};

// Whole texts are compared, so "p" cannot match "pt" and the order of the rows does not matter.
constexpr SwitchText kSwitches[] = {
    {"pt", false, SwitchEffect::PrintTo},
    {"p", false, SwitchEffect::Print},
    {"Register", true, SwitchEffect::Register},
    {"Regserver", true, SwitchEffect::Register},
    {"Unregister", true, SwitchEffect::Unregister},
    {"Unregserver", true, SwitchEffect::Unregister},
    {"dde", false, SwitchEffect::Dde},
    {"Embedding", true, SwitchEffect::Embedding},
    {"Automation", true, SwitchEffect::Automation},
};

const SwitchText* FindSwitch(const char* text)
{
    for (const SwitchText& known : kSwitches)
        if ((known.ignoreCase ? ::strcasecmp(text, known.text) : std::strcmp(text, known.text)) == 0)
            return &known;
    return nullptr;
}

}  // namespace

bool IsKnownSwitch(const char* text)
{
    // Ignores the row's ignoreCase on purpose of classification only; FindSwitch applies it later
    // when the effect is chosen.
    for (const SwitchText& known : kSwitches)
        if (::strcasecmp(text, known.text) == 0)
            return true;
    return false;
}

void CCommandLineInfo::ParseParam(const char* param, bool isFlag, bool isLast)
{
    if (isFlag)
        ParseFlag(param);
    else
        ParseName(param);
    if (isLast)
        ParseLast();
}

void CCommandLineInfo::ParseFlag(const char* text)
{
    const SwitchText* known = FindSwitch(text);
    if (!known)
        return;
    switch (known->effect) {
    case SwitchEffect::PrintTo: m_nShellCommand = FilePrintTo; break;
    case SwitchEffect::Print: m_nShellCommand = FilePrint; break;
    case SwitchEffect::Register: m_nShellCommand = AppRegister; break;
    case SwitchEffect::Unregister: m_nShellCommand = AppUnregister; break;
    case SwitchEffect::Dde:
        m_nShellCommand = FileDDE;
        m_bUserControl = false;
        break;
    case SwitchEffect::Embedding:
        m_bRunEmbedded = true;
        m_bUserControl = false;
        break;
    case SwitchEffect::Automation: m_bUserControl = false; break;
    }
}

void CCommandLineInfo::ParseName(const char* name)
{
    if (m_strFileName.IsEmpty()) {
        m_strFileName = name;
        return;
    }
    // For "-pt a.txt lp0" the file is a.txt and the printer lp0; for "a.txt lp0 -pt" the name lp0
    // comes too early and is dropped.
    if (m_nShellCommand != FilePrintTo)
        return;
    for (CString* target : {&m_strPrinterName, &m_strDriverName, &m_strPortName})
        if (target->IsEmpty()) {
            *target = name;
            return;
        }
}

void CCommandLineInfo::ParseLast()
{
    // A lone "a.txt" turns FileNew into FileOpen, while "-p a.txt" keeps FilePrint.
    if (m_strFileName.IsEmpty())
        m_bUserControl = false;
    else if (m_nShellCommand == FileNew)
        m_nShellCommand = FileOpen;
}

void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info)
{
    if (arguments.size() < 2) {
        // The empty name leaves the file name empty, but the last-argument mark makes ParseLast
        // run and clear the user-control flag.
        info.ParseParam("", false, true);
        return;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const char* argument = arguments[i].GetString();
        // "/home/a.txt" stays a name because "home/a.txt" is no switch text, while a lone "-"
        // counts as a switch that matches nothing.
        const bool isFlag = argument[0] == '-' || (argument[0] == '/' && IsKnownSwitch(argument + 1));
        info.ParseParam(isFlag ? argument + 1 : argument, isFlag, i + 1 == arguments.size());
    }
}
