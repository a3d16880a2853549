// spectrel-shell's command line and the registered data it reads: only the
// three verbs, only a program path followed by " /dde", names filled into
// the conversation text in one pass, and no name that would end early.

#include "shell_main.h"
#include "shell_request.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using spectrel::shell::LoadRegistration;
using spectrel::shell::ParseRequest;
using spectrel::shell::Request;

// A test name for a table row: its description, "_" for all but letters and digits.
const auto RowName = [](const auto& row) {
    std::string name;
    for (const char ch : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
};

const char* const kEntry =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "X-Spectrel-Open-DDEExec=[open(\"%1\")]\n"
    "X-Spectrel-Open-Command=/opt/my apps/spectrel /dde\n"
    "X-Spectrel-PrintTo-DDEExec=[printto(\"%1\",\"%2\",\"%3\",\"%4\")]\n"
    "X-Spectrel-PrintTo-Command=/usr/bin/spectrel /dde\n"
    "X-Spectrel-Print-DDEExec=[print(\"%1\")]\n"
    "X-Spectrel-Print-Command=spectrel /dde\n"
    "\n[Desktop Action Print]\n"
    "X-Spectrel-Open-Command=/elsewhere /dde\n";

struct RequestCase {
    const char* name;
    std::vector<std::string> arguments;  // after --entry ENTRY
    bool valid;                          // parse and registration both
    const char* program;
    const char* application;
    const char* text;
};

const RequestCase kCases[] = {
    {"open", {"open", "/d/a.asc"}, true, "/opt/my apps/spectrel", "spectrel", "[open(\"/d/a.asc\")]"},
    {"printto fills in one pass",
     {"printto", "/d/%2.asc", "q%1", "drv", "file:/o.pdf"},
     true,
     "/usr/bin/spectrel",
     "spectrel",
     "[printto(\"/d/%2.asc\",\"q%1\",\"drv\",\"file:/o.pdf\")]"},
    {"relative program refused", {"print", "/d/a.asc"}, false, "", "", ""},
    {"quote in the file name refused", {"open", "/d/a\".asc"}, false, "", "", ""},
    {"quote in the printer refused", {"printto", "/d/a.asc", "q\"", "d", "p"}, false, "", "", ""},
    {"open alone, as the menu runs it", {"open"}, true, "/opt/my apps/spectrel", "spectrel", "[open(\"\")]"},
    {"print without a file", {"print"}, false, "", "", ""},
    {"unknown verb", {"run", "/bin/sh"}, false, "", "", ""},
    {"open with two files", {"open", "/d/a.asc", "/d/b.asc"}, false, "", "", ""},
    {"printto without port", {"printto", "/d/a.asc", "q", "d"}, false, "", "", ""},
    {"no verb", {}, false, "", "", ""},
};

class ShellRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ShellRequestTest, ReadsOnlyTheRegisteredForms)
{
    const TempDir dir;
    std::vector<std::string> arguments {"--entry", dir.Write("entry.desktop", kEntry)};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::string error;
    const std::optional<Request> request = ParseRequest(arguments, error);
    const auto registration = request ? LoadRegistration(*request, error) : std::nullopt;
    ASSERT_EQ(registration.has_value(), GetParam().valid) << error;
    if (!registration) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(registration->programPath, GetParam().program);
    EXPECT_EQ(registration->application, GetParam().application);
    EXPECT_EQ(registration->commandText, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, ShellRequestTest, ::testing::ValuesIn(kCases), RowName);

TEST(ShellRequest, RelativeFileNamesAreMadeAbsolute)
{
    std::string error;
    const auto request = ParseRequest({"--entry", "/e.desktop", "open", "sub/../a.asc"}, error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->fileName.front(), '/');
    EXPECT_EQ(request->fileName.substr(request->fileName.size() - 6), "/a.asc");
}

// Where the entry is looked for when no --entry is given: the user's data
// folder, then each of the system's data folders in turn.
struct EntryCase {
    const char* name;
    std::vector<std::string> holding;  // the folders that hold an entry
    const char* found;                 // the folder whose entry is taken
};

const EntryCase kEntryCases[] = {
    {"the user's shadows the system's", {"user", "share2"}, "user"},
    {"the first system folder that holds one", {"share2", "share3"}, "share2"},
    {"none: the user's path", {}, "user"},
};

class DefaultEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DefaultEntry, FollowsTheDataFolders)
{
    const TempDir dir;
    for (const std::string& folder : GetParam().holding) {
        std::filesystem::create_directories(dir.Path() / folder / "applications");
        dir.Write(folder + "/applications/spectrel-document.desktop", kEntry);
    }
    const std::string root = dir.Path().string();
    ::setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root + "/share1:relative:" + root + "/share2:" + root + "/share3").c_str(), 1);
    EXPECT_EQ(spectrel::shell::DefaultEntryPath(),
              root + "/" + GetParam().found + "/applications/spectrel-document.desktop");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

INSTANTIATE_TEST_SUITE_P(Table, DefaultEntry, ::testing::ValuesIn(kEntryCases), RowName);

struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* outText;  // found in standard output
};

const StatusCase kStatusCases[] = {
    {"help", {"--help"}, 0, "Usage: spectrel-shell"},
    {"version", {"--version"}, 0, "spectrel-shell 1."},
    {"bad verb", {"bogus", "x"}, 1, ""},
    {"missing entry", {"--entry", "/nonexistent/e.desktop", "open", "/d/a.asc"}, 1, ""},
};

class ShellMainStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ShellMainStatus, ExitsAsDocumented)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(spectrel::shell::ShellMain(GetParam().arguments, out, err), GetParam().status);
    EXPECT_NE(out.str().find(GetParam().outText), std::string::npos) << out.str();
    if (GetParam().status != 0) {
        EXPECT_NE(err.str().find("spectrel-shell: "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShellMainStatus, ::testing::ValuesIn(kStatusCases), RowName);

// The conversation carries requests of fewer than 520 characters; a longer
// one is refused up front, saying why, and no Spectrel is asked or started
// (the registered program here does not exist: one that is asked for ends
// in "no Spectrel answered").
struct LengthCase {
    const char* name;
    std::size_t textLength;  // of the conversation text "[open("PATH")]"
    bool refusedForLength;
};

const LengthCase kLengthCases[] = {
    {"519 characters are offered", 519, false},
    {"520 characters are refused", 520, true},
    {"a 4047 byte path is refused", 4047 + 10, true},
};

class ShellMainLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ShellMainLength, RefusesTooLongARequestSayingSo)
{
    const TempDir dir;
    ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    const std::string entry = dir.Write("entry.desktop", kEntry);
    // "[open(\"" and "\")]" take 10 characters.
    std::string path(GetParam().textLength - 10, 'a');
    path.front() = '/';
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(spectrel::shell::ShellMain({"--entry", entry, "open", path}, out, err), 2);
    const bool refused = err.str().find("refuses requests of 520 characters or more") != std::string::npos;
    EXPECT_EQ(refused, GetParam().refusedForLength) << err.str();
    EXPECT_EQ(err.str().find("no Spectrel answered") == std::string::npos, GetParam().refusedForLength) << err.str();
    if (refused) {
        EXPECT_NE(err.str().find(std::to_string(GetParam().textLength) + " characters long"), std::string::npos)
            << err.str();
    }
    ::unsetenv("XDG_RUNTIME_DIR");
}

INSTANTIATE_TEST_SUITE_P(Table, ShellMainLength, ::testing::ValuesIn(kLengthCases), RowName);

}  // namespace
