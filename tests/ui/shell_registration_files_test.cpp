/*
 * Checks the text that registers a program with the desktop: quoted Exec arguments, the user's
 * MIME defaults list, the desktop entry and the MIME package. Quoting and the defaults list run as
 * tables of input and exact output. The remaining tests build their texts from one sample record,
 * Names(), and read the desktop entry back through ReadDesktopGroup, so they compare values with
 * the file's escapes undone. The MIME package is searched as raw text, so its escapes stay visible
 * there.
 */
#include "framework/ui/models/shell_registration_files.h"

#include "framework/base/desktop/desktop_entry_value.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace spectrel;

struct QuoteCase {
    const char* name;
    const char* argument;
    const char* quoted;  // as it stands in the desktop entry's text
};

// Two layers of escaping meet here. Exec quoting puts a backslash before a double quote, dollar,
// backquote or backslash, and the entry's string syntax then doubles every backslash. So /a"b gets
// two backslashes before the quote, and the one backslash in /a\b becomes four. A percent sign is
// doubled because a single one starts a field code such as %f.
const QuoteCase kQuoteCases[] = {
    {"plain", "/usr/bin/spectrel-shell", "\"/usr/bin/spectrel-shell\""},
    {"blank", "/opt/my apps/x", "\"/opt/my apps/x\""},
    {"double quote", "/a\"b", "\"/a\\\\\"b\""},
    {"dollar and backquote", "/a$HOME`id`", "\"/a\\\\$HOME\\\\`id\\\\`\""},
    {"backslash", "/a\\b", "\"/a\\\\\\\\b\""},
    {"percent", "/100%f", "\"/100%%f\""},
    {"semicolon and single quote", "/a;b'c", "\"/a;b'c\""},
};

class ExecQuoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ExecQuoting, KeepsTheArgumentWhole)
{
    EXPECT_EQ(QuoteExecArgument(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Table, ExecQuoting, ::testing::ValuesIn(kQuoteCases), SPECTREL_CASE_NAMES);

struct MimeAppsCase {
    const char* name;
    const char* current;
    const char* expected;
};

// The default is a single name, while the added associations are a list closed by a semicolon. A
// missing group is appended after a blank line, except at the start of an empty text. The third
// case has its groups in the other order and no final line end, so any rewriting of a text that
// needs no change would show.
const MimeAppsCase kMimeAppsCases[] = {
    {"no file", "",
     "[Default Applications]\napplication/x-t=t.desktop\n\n[Added Associations]\napplication/x-t=t.desktop;\n"},
    {"another program's default taken over, other lines kept",
     "[Default Applications]\ntext/plain=ed.desktop\napplication/x-t=other.desktop\n",
     "[Default Applications]\ntext/plain=ed.desktop\napplication/x-t=t.desktop\n\n[Added Associations]\n"
     "application/x-t=t.desktop;\n"},
    {"already ours is left byte for byte",
     "# mine\n[Added Associations]\napplication/x-t=t.desktop;\n[Default Applications]\napplication/x-t=t.desktop",
     "# mine\n[Added Associations]\napplication/x-t=t.desktop;\n[Default Applications]\napplication/x-t=t.desktop"},
    {"key in another group does not count", "[Removed Associations]\napplication/x-t=t.desktop\n",
     "[Removed Associations]\napplication/x-t=t.desktop\n\n[Default Applications]\napplication/x-t=t.desktop\n\n"
     "[Added Associations]\napplication/x-t=t.desktop;\n"},
};

class MimeApps : public ::testing::TestWithParam<MimeAppsCase> {};

TEST_P(MimeApps, MakesOurEntryTheDefault)
{
    EXPECT_EQ(MimeAppsWithDefault(GetParam().current, "application/x-t", "t.desktop"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MimeApps, ::testing::ValuesIn(kMimeAppsCases), SPECTREL_CASE_NAMES);

// The members are filled by position, so their order in the struct matters. The blank in the
// paths, the line break in the comment and the ampersand in the type name each force some quoting
// or escaping.
ShellRegistrationNames Names()
{
    return {"Spectrel.Document",
            ".asc",
            "/opt/my apps/spectrel",
            "/opt/my apps/spectrel-shell",
            "/home/u/.local/share/applications/spectrel-document.desktop",
            {"Spectrel", "Spectrum Resolution Reducer", "Lower the resolution\nof spectra", "FTIR;infrared;",
             "FTIR spectrum (ASCII) & more"}};
}

TEST(ShellRegistrationFiles, DesktopEntryCarriesEveryVerbAsData)
{
    // The Comment value comes back with a real line break, which a one-line key can hold only in
    // escaped form.
    const std::map<std::string, std::string> keys = ReadDesktopGroup(DesktopEntryText(Names()), "Desktop Entry");
    const std::map<std::string, std::string> expected = {
        {"X-Spectrel-Open-DDEExec", "[open(\"%1\")]"},
        {"X-Spectrel-Print-DDEExec", "[print(\"%1\")]"},
        {"X-Spectrel-PrintTo-DDEExec", "[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
        {"X-Spectrel-Open-Command", "/opt/my apps/spectrel /dde"},
        {"X-Spectrel-Print-Command", "/opt/my apps/spectrel /dde"},
        {"X-Spectrel-PrintTo-Command", "/opt/my apps/spectrel /dde"},
        {"X-Spectrel-DefaultIcon", "/opt/my apps/spectrel,1"},
        {"MimeType", "application/x-spectrel.document;"},
        {"Icon", "spectrel"},
        {"Categories", "Science;Chemistry;"},
        {"Name", "Spectrel"},
        {"GenericName", "Spectrum Resolution Reducer"},
        {"Comment", "Lower the resolution\nof spectra"},
        {"Keywords", "FTIR;infrared;"},
        {"StartupWMClass", "spectrel"},
        {"Exec",
         "\"/opt/my apps/spectrel-shell\" --entry "
         "\"/home/u/.local/share/applications/spectrel-document.desktop\" open %f"},
    };
    // Only the listed keys are compared and further ones pass unnoticed, which is why NoDisplay
    // has its own check below.
    for (const auto& [key, value] : expected) {
        // Must come before at(), which throws on a missing key instead of naming it.
        ASSERT_TRUE(keys.count(key)) << key;
        EXPECT_EQ(keys.at(key), value) << key;
    }
    EXPECT_FALSE(keys.count("NoDisplay")) << "it shadows the installed entry, so it is the menu's one Spectrel";
    const auto print = ReadDesktopGroup(DesktopEntryText(Names()), "Desktop Action Print");
    ASSERT_TRUE(print.count("Exec"));
    // The tail " print %f" is 9 characters long, hence the 9.
    EXPECT_EQ(print.at("Exec").substr(print.at("Exec").size() - 9), " print %f");
}

// A program without a generic name or keywords gets no empty keys, which
// desktop-file-validate would refuse.
TEST(ShellRegistrationFiles, TextsLeftEmptyLeaveTheirKeysOut)
{
    ShellRegistrationNames names = Names();
    names.texts.genericName.clear();
    names.texts.keywords.clear();
    const std::map<std::string, std::string> keys = ReadDesktopGroup(DesktopEntryText(names), "Desktop Entry");
    EXPECT_FALSE(keys.count("GenericName"));
    EXPECT_FALSE(keys.count("Keywords"));
    // Shows that the group was found and read, so the two missing keys are not just the result of
    // an empty map.
    EXPECT_EQ(keys.at("Name"), "Spectrel");
}

TEST(ShellRegistrationFiles, TheGlobOutweighsTextPlain)
{
    const std::string xml = MimePackageXml(Names());
    EXPECT_NE(xml.find("<mime-type type=\"application/x-spectrel.document\">"), std::string::npos);
    // A glob without a weight counts as 50, so 60 wins over another type's plain *.asc pattern.
    EXPECT_NE(xml.find("<glob pattern=\"*.asc\" weight=\"60\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<comment>FTIR spectrum (ASCII) &amp; more</comment>"), std::string::npos);
    EXPECT_NE(xml.find("<icon name=\"application-x-spectrel.document\"/>"), std::string::npos);
    // The file name is in lower case with the dot turned into a hyphen, whereas the MIME type
    // above keeps its dot.
    EXPECT_EQ(DesktopEntryName("Spectrel.Document"), "spectrel-document.desktop");
}

}  // namespace
