/*
 * Checks which message a failed open or save gives the user, by passing exceptions of several
 * types to SelectFailureText. File exceptions get a text that fits their cause and names a path, a
 * CUserException gets none, and the other types in the table get the general text for opening or
 * saving. The last test passes its own general text instead of the one from DefaultFailureText.
 */
#include "framework/base/exceptions.h"
#include "framework/ui/models/failure_text.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

struct FailureCase {
    const char* name;
    // Shared so that GoogleTest can copy the row; copying a std::exception by value would cut off
    // the derived part that the selection depends on.
    std::shared_ptr<std::exception> failure;
    bool saving;
    // Empty means that no message may appear, which is different from an empty message.
    std::optional<std::string> expected;
};

// Builds a T but returns it as its base, which T must publicly derive from. The object keeps its
// real type behind the pointer.
template <typename T, typename... Args>
std::shared_ptr<std::exception> Make(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

const FailureCase kCases[] = {
    {"not found names the file", Make<CFileException>(CFileException::fileNotFound, ENOENT, "/d/x.asc"), false,
     "/d/x.asc was not found."},
    {"access denied while saving", Make<CFileException>(CFileException::accessDenied, EACCES, "/d/t.asc"), true,
     "Access to /d/t.asc was denied."},
    {"disk full", Make<CFileException>(CFileException::diskFull, ENOSPC, "/d/t.asc"), true,
     "Disk full while accessing /d/t.asc."},
    {"a file failure without a name takes the document path",
     Make<CFileException>(CFileException::badPath, ENOTDIR, ""), false, "/doc/path.asc contains an invalid path."},
    {"already reported: no message", Make<CUserException>(), false, std::nullopt},
    {"already reported while saving: no message", Make<CUserException>(), true, std::nullopt},
    {"out of memory while opening", Make<CMemoryException>(), false, "Failed to open document."},
    {"out of memory from the library", Make<std::bad_alloc>(), false, "Failed to open document."},
    {"invalid argument while saving", Make<CInvalidArgException>(), true, "Failed to save document."},
    {"archive failure while opening", Make<CArchiveException>(CArchiveException::genericException, "/d/x.asc"), false,
     "Failed to open document."},
    {"any other failure while saving", Make<std::runtime_error>("x"), true, "Failed to save document."},
};

class FailureTextTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTextTest, SelectsTheOneMessage)
{
    const FailureCase& c = GetParam();
    // The fixed path is only a fallback: it shows up in the badPath row, whose exception has an
    // empty file name, while "/d/x.asc" wins in the row for a file not found.
    const std::optional<CString> text = SelectFailureText(*c.failure, "/doc/path.asc", DefaultFailureText(c.saving));
    // Comparing presence first keeps the dereference of expected below valid whenever there is a
    // text.
    ASSERT_EQ(text.has_value(), c.expected.has_value());
    if (text) {
        EXPECT_EQ(text->Str(), *c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FailureTextTest, testing::ValuesIn(kCases), SPECTREL_CASE_NAMES);

TEST(FailureText, AGivenDefaultTextReplacesTheGeneralOne)
{
    const std::optional<CString> text =
        SelectFailureText(CMemoryException(), "/d/x.asc", "Failed to create empty document.");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Failed to create empty document.");
}

}  // namespace
