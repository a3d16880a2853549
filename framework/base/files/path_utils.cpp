/*
 * Makes paths absolute or lexically normal and splits them at the last slash, working on the text
 * without checking that the file exists.
 */
#include "path_utils.h"

#include "framework/base/exceptions.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

// The path's text without a trailing slash, checked against PATH_MAX.
CString Finished(std::string text, const CString& given)
{
    // The size test keeps the root folder "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // PATH_MAX counts the closing null, so a text of exactly that size is already too long.
    if (text.size() >= PATH_MAX)
        throw CFileException(CFileException::badPath, ENAMETOOLONG, given);
    return CString(std::move(text));
}

std::filesystem::path Absolute(const CString& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path.Str()), error);
    if (error)
        throw CFileException(CFileException::badPath, error.value(), path);
    return full;
}

}  // namespace

CString MakeAbsolutePath(const CString& path)
{
    return Finished(Absolute(path).string(), path);
}

CString MakeFullPath(const CString& path)
{
    return Finished(Absolute(path).lexically_normal().string(), path);
}

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.Left(slash);
}

CString FileNameOf(const CString& path)
{
    // Without a slash ReverseFind gives -1, so Mid starts at 0 and returns the whole name.
    return path.Mid(path.ReverseFind('/') + 1);
}

bool IsSameFile(const CString& a, const CString& b)
{
    try {
        return MakeFullPath(a) == MakeFullPath(b);
    } catch (const CFileException&) {
        // Paths that have no full form are compared as written.
        return a == b;
    }
}
