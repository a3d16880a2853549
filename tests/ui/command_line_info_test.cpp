/*
 * Feeds argument lists to ParseCommandLineArguments and compares the filled CCommandLineInfo with
 * the table row that holds the arguments. A second, smaller table asks IsKnownSwitch about single
 * texts, the question that decides whether an argument with a slash is a switch or an absolute
 * path. Both tables become one named GoogleTest case per row, so a new rule needs only a new row.
 */
#include "framework/ui/models/command_line_info.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cmd = CCommandLineInfo::ShellCommand;

// One command line and the whole record expected from it. Names that the arguments do not fill are
// expected as empty strings, so a row also shows what must stay untouched.
struct ParseCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's own name
    Cmd request;
    const char* file;
    const char* printer;
    const char* driver;
    const char* port;
    // True in the rows with an embedding switch, whatever its letter case; the automation row
    // expects false here although it too clears userControl.
    bool embedded;
    // Expected true when a file name was given and none of dde, embedding or automation appeared.
    // "/p" alone therefore gives false, and "/p" with a name gives true.
    bool userControl;
};

// The first name is the file. Later names fill printer, driver and port in that order, but only
// while the request is print-to: in "a.asc early /pt queue" the name "early" comes too soon and is
// dropped, so "queue" is the printer. A dash always makes a switch, known or not, whereas "/x" is
// unknown and so becomes the file name. "/P" is a switch that requests nothing, since p, pt and
// dde count only in lower case; the register and embedding switches count in any case.
const ParseCase kCases[] = {
    {"no arguments", {}, CCommandLineInfo::FileNew, "", "", "", "", false, false},
    {"one name opens", {"a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"two names, only the first", {"a.asc", "b.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"absolute path is a name", {"/data/a.asc"}, CCommandLineInfo::FileOpen, "/data/a.asc", "", "", "", false, true},
    {"p after the name", {"a.asc", "/p"}, CCommandLineInfo::FilePrint, "a.asc", "", "", "", false, true},
    {"p before the name", {"-p", "a.asc"}, CCommandLineInfo::FilePrint, "a.asc", "", "", "", false, true},
    {"P is not p", {"/P", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"PT is not pt", {"-PT", "a.asc", "q"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"print to fills three names",
     {"/pt", "a.asc", "queue", "driver", "port", "extra"},
     CCommandLineInfo::FilePrintTo,
     "a.asc",
     "queue",
     "driver",
     "port",
     false,
     true},
    {"print to fills in order",
     {"/pt", "a.asc", "queue"},
     CCommandLineInfo::FilePrintTo,
     "a.asc",
     "queue",
     "",
     "",
     false,
     true},
    {"names before pt stay unused",
     {"a.asc", "early", "/pt", "queue"},
     CCommandLineInfo::FilePrintTo,
     "a.asc",
     "queue",
     "",
     "",
     false,
     true},
    {"names after pt replaced by p are ignored",
     {"/pt", "a.asc", "/p", "queue"},
     CCommandLineInfo::FilePrint,
     "a.asc",
     "",
     "",
     "",
     false,
     true},
    {"a later request replaces", {"/p", "/dde", "a.asc"}, CCommandLineInfo::FileDDE, "a.asc", "", "", "", false, false},
    {"dde alone", {"/dde"}, CCommandLineInfo::FileDDE, "", "", "", "", false, false},
    {"DDE is not dde", {"/DDE", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"register any case", {"-rEgIsTeR", "a.asc"}, CCommandLineInfo::AppRegister, "a.asc", "", "", "", false, true},
    {"regserver", {"/REGSERVER", "a.asc"}, CCommandLineInfo::AppRegister, "a.asc", "", "", "", false, true},
    {"unregister", {"/unregister", "a.asc"}, CCommandLineInfo::AppUnregister, "a.asc", "", "", "", false, true},
    {"unregserver", {"-UnRegServer", "a.asc"}, CCommandLineInfo::AppUnregister, "a.asc", "", "", "", false, true},
    {"embedding", {"/embedding", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", true, false},
    {"automation", {"-AUTOMATION", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, false},
    {"unknown dash switch ignored", {"-style", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"switch without a file", {"/p"}, CCommandLineInfo::FilePrint, "", "", "", "", false, false},
    {"dash alone is a switch", {"-", "a.asc"}, CCommandLineInfo::FileOpen, "a.asc", "", "", "", false, true},
    {"slash unknown is a name", {"/x", "a.asc"}, CCommandLineInfo::FileOpen, "/x", "", "", "", false, true},
    {"switches only", {"-p", "/dde", "/Embedding"}, CCommandLineInfo::FileDDE, "", "", "", "", true, false},
    {"register before unknown",
     {"/REGSERVER", "-x", "b.asc"},
     CCommandLineInfo::AppRegister,
     "b.asc",
     "",
     "",
     "",
     false,
     true},
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, FillsTheRecord)
{
    const ParseCase& c = GetParam();
    // The first element stands for the program's own name, so even the row without arguments
    // passes a list of one.
    std::vector<CString> arguments {CString("spectrel")};
    for (const char* argument : c.arguments)
        arguments.emplace_back(argument);
    // A new record for each row, so fields the parser leaves alone show their initial values.
    CCommandLineInfo info;
    ParseCommandLineArguments(arguments, info);
    EXPECT_EQ(info.m_nShellCommand, c.request);
    EXPECT_EQ(info.m_strFileName.Str(), c.file);
    EXPECT_EQ(info.m_strPrinterName.Str(), c.printer);
    EXPECT_EQ(info.m_strDriverName.Str(), c.driver);
    EXPECT_EQ(info.m_strPortName.Str(), c.port);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bUserControl, c.userControl);
}

// GoogleTest needs unique names within a suite, and CaseName turns blanks and punctuation into
// "_", so two descriptions must differ in more than those.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineParse, ::testing::ValuesIn(kCases), SPECTREL_CASE_NAMES);

struct SwitchCase {
    const char* name;
    const char* text;
    bool known;
};

// What makes "/text" a switch: a switch text in any letter case.
const SwitchCase kSwitchCases[] = {
    {"pt", "pt", true},
    {"Pt", "Pt", true},
    {"dde", "dde", true},
    {"DDE", "DDE", true},
    {"register", "register", true},
    {"Embedding upper", "EMBEDDING", true},
    {"path segment", "home", false},
    {"empty", "", false},
    {"p with tail", "px", false},
};

class KnownSwitch : public ::testing::TestWithParam<SwitchCase> {};

// The whole text must match: "px" is not a switch although it begins with p. Case is ignored here
// even for "DDE", which the parser then takes as a switch without acting on it.
TEST_P(KnownSwitch, MakesASlashArgumentASwitch)
{
    EXPECT_EQ(IsKnownSwitch(GetParam().text), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownSwitch, ::testing::ValuesIn(kSwitchCases), SPECTREL_CASE_NAMES);

}  // namespace
