// spectrel-shell's command line and the registered data it reads: only the
// three verbs, only a program path followed by " /dde", names filled into
// the conversation text in one pass, and no name that would end early.

#include "shell_main.h"
#include "shell_request.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using spectrel::shell::LoadRegistration;
using spectrel::shell::ParseRequest;
using spectrel::shell::Request;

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

INSTANTIATE_TEST_SUITE_P(Table, ShellRequestTest, ::testing::ValuesIn(kCases), [](const auto& row) {
    std::string name;
    for (const char ch : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(ShellRequest, RelativeFileNamesAreMadeAbsolute)
{
    std::string error;
    const auto request = ParseRequest({"--entry", "/e.desktop", "open", "sub/../a.asc"}, error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->fileName.front(), '/');
    EXPECT_EQ(request->fileName.substr(request->fileName.size() - 6), "/a.asc");
}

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

INSTANTIATE_TEST_SUITE_P(Table, ShellMainStatus, ::testing::ValuesIn(kStatusCases), [](const auto& row) {
    std::string name;
    for (const char ch : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
