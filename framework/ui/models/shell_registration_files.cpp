/*
 * Builds the registration texts in memory from a ShellRegistrationNames value. The MIME type, icon
 * and entry file names all derive from the file-type id through the small naming functions, so the
 * package and the desktop entry refer to the same type. DesktopEntryText uses one command prefix
 * for both of its Exec lines and walks kShellVerbs for the X- keys. MimeAppsWithDefault edits an
 * existing text as a list of lines, with HasKey to look and SetKey to change.
 */
#include "shell_registration_files.h"

#include "framework/base/desktop/desktop_entry_value.h"
#include "framework/base/desktop/xml_text.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace spectrel {

namespace {

// Above text/plain's 50 for "*.asc".
constexpr int kGlobWeight = 60;

// As the installed entry of the same name has them: this entry shadows it,
// so it is the one menu entry.
constexpr const char* kApplicationIcon = "spectrel";
constexpr const char* kCategories = "Science;Chemistry;";
constexpr const char* kWindowClass = "spectrel";

constexpr const char* kDefaultGroup = "[Default Applications]";
constexpr const char* kAddedGroup = "[Added Associations]";

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    // A final newline yields no extra empty line, so writing each line back with "\n" doesn't make
    // the text grow.
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Sets `key`=`value` in `group` of `lines`, adding the group when missing.
void SetKey(std::vector<std::string>& lines, const std::string& group, const std::string& key, const std::string& value)
{
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != group)
        ++i;
    // A new group goes at the end, set off by a blank line unless the text is empty or already
    // ends with one.
    if (i == lines.size()) {
        if (!lines.empty() && !lines.back().empty())
            lines.emplace_back();
        lines.push_back(group);
        lines.push_back(key + "=" + value);
        return;
    }
    // The scan stops at the next group header, so the same key in another group is left alone. The
    // "=" is part of the comparison; otherwise "text/x" would also match a line for "text/xml".
    std::size_t j = i + 1;
    for (; j < lines.size() && (lines[j].empty() || lines[j][0] != '['); ++j)
        if (lines[j].compare(0, key.size() + 1, key + "=") == 0) {
            lines[j] = key + "=" + value;
            return;
        }
    // A new key goes directly below the header, so it can't land behind the blank lines that
    // separate the next group.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), key + "=" + value);
}

bool HasKey(const std::vector<std::string>& lines, const std::string& group, const std::string& line)
{
    // Each header line sets the flag anew, so a group that appears twice is searched in both
    // places.
    bool inGroup = false;
    for (const std::string& current : lines) {
        if (!current.empty() && current[0] == '[')
            inGroup = current == group;
        else if (inGroup && current == line)
            return true;
    }
    return false;
}

}  // namespace

const ShellVerb kShellVerbs[3] = {
    {"open", "Open", "[open(\"%1\")]"},
    {"print", "Print", "[print(\"%1\")]"},
    {"printto", "PrintTo", "[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
};

std::string MimeTypeName(const std::string& fileTypeId)
{
    return "application/x-" + Lower(fileTypeId);
}

std::string MimeIconName(const std::string& fileTypeId)
{
    std::string name = MimeTypeName(fileTypeId);
    for (char& ch : name)
        if (ch == '/')
            ch = '-';
    return name;
}

std::string DesktopEntryName(const std::string& fileTypeId)
{
    // The suffix is added after the replacement, so its own dot survives.
    std::string name = Lower(fileTypeId);
    for (char& ch : name)
        if (ch == '.')
            ch = '-';
    return name + ".desktop";
}

std::string CommandKey(const ShellVerb& verb)
{
    return std::string("X-Spectrel-") + verb.keyName + "-Command";
}

std::string DdeexecKey(const ShellVerb& verb)
{
    return std::string("X-Spectrel-") + verb.keyName + "-DDEExec";
}

std::string CommandText(const std::string& programPath)
{
    return programPath + " /dde";
}

std::string MimePackageXml(const ShellRegistrationNames& names)
{
    // The glob outweighs text/plain; no content rule of our own, so that a
    // file the PGP types' "-----BEGIN PGP" rule claims can still be told
    // apart by a reader that sniffs. The icon is the one the registration
    // writes under the type's name.
    std::ostringstream xml;
    // Inserted names and texts are escaped so that a character such as "&" stays text and doesn't
    // break the markup.
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        << "  <mime-type type=\"" << spectrel::EscapeXml(MimeTypeName(names.fileTypeId)) << "\">\n"
        << "    <comment>" << spectrel::EscapeXml(names.texts.typeComment) << "</comment>\n"
        << "    <sub-class-of type=\"text/plain\"/>\n"
        << "    <icon name=\"" << spectrel::EscapeXml(MimeIconName(names.fileTypeId)) << "\"/>\n"
        << "    <glob pattern=\"*" << spectrel::EscapeXml(names.extension) << "\" weight=\"" << kGlobWeight << "\"/>\n"
        << "  </mime-type>\n"
        << "</mime-info>\n";
    return xml.str();
}

std::string QuoteExecArgument(const std::string& argument)
{
    // The Exec quoting has to come before the desktop-entry escape, because a reader undoes the
    // two in the opposite order.
    std::string quoted = "\"";
    for (const char ch : argument) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            quoted += '\\';
        quoted += ch;
    }
    quoted += '"';
    std::string out;
    // For the argument a$5% the quoted form is "a\$5%", the string escape makes it "a\\$5%", and
    // the doubling here ends with "a\\$5%%". A single percent sign would start a field code.
    for (const char ch : EscapeDesktopValue(quoted)) {
        out += ch;
        if (ch == '%')
            out += '%';
    }
    return out;
}

std::string DesktopEntryText(const ShellRegistrationNames& names)
{
    // The %f of the Exec lines is appended outside this quoting, which would double its percent
    // sign and turn it into literal text.
    const std::string run = QuoteExecArgument(names.shellToolPath) + " --entry " + QuoteExecArgument(names.entryPath);
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Version=1.4\n"
          << "Type=Application\n"
          << "Name=" << EscapeDesktopValue(names.texts.name) << "\n";
    if (!names.texts.genericName.empty())
        entry << "GenericName=" << EscapeDesktopValue(names.texts.genericName) << "\n";
    entry << "Comment=" << EscapeDesktopValue(names.texts.comment) << "\n"
          << "Icon=" << kApplicationIcon << "\n"
          << "Exec=" << run << " open %f\n"
          << "Terminal=false\n"
          << "MimeType=" << MimeTypeName(names.fileTypeId) << ";\n"
          << "Categories=" << kCategories << "\n";
    if (!names.texts.keywords.empty())
        entry << "Keywords=" << EscapeDesktopValue(names.texts.keywords) << "\n";
    // The action listed here must match the name in the "[Desktop Action Print]" header below.
    entry << "StartupWMClass=" << kWindowClass << "\n"
          << "Actions=Print;\n"
          << "X-Spectrel-DefaultIcon=" << EscapeDesktopValue(names.programPath) << ",1\n";
    // All three verbs get their X- keys, while only open and print have an Exec line.
    for (const ShellVerb& verb : kShellVerbs)
        entry << DdeexecKey(verb) << "=" << EscapeDesktopValue(verb.ddeexec) << "\n"
              << CommandKey(verb) << "=" << EscapeDesktopValue(CommandText(names.programPath)) << "\n";
    // A key belongs to the nearest header above it, so this group has to follow all keys of the
    // main one.
    entry << "\n[Desktop Action Print]\n"
          << "Name=Print\n"
          << "Exec=" << run << " print %f\n";
    return entry.str();
}

std::string MimeAppsWithDefault(const std::string& current, const std::string& mimeType, const std::string& entryName)
{
    std::vector<std::string> lines = SplitLines(current);
    const std::string added = entryName + ";";
    // Both lines must be present for the early return, which also keeps a missing final newline as
    // it is.
    if (HasKey(lines, kDefaultGroup, mimeType + "=" + entryName) && HasKey(lines, kAddedGroup, mimeType + "=" + added))
        return current;
    // An empty text becomes the default group with its line, a blank line, then the added group
    // with its line. The added value ends in ";" because that key holds a list.
    SetKey(lines, kDefaultGroup, mimeType, entryName);
    SetKey(lines, kAddedGroup, mimeType, added);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace spectrel
