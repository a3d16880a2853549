#include "save_target.h"

#include "path_utils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// A link in a folder under /proc names an open file of a process
// (/proc/self/fd/1 for /dev/stdout, /dev/fd/1), which may be a pipe or a
// terminal: only an open of the link itself reaches it.
bool IsProcessLink(const CString& path)
{
    char folder[PATH_MAX];
    return ::realpath(FolderOf(path).GetString(), folder) && std::string_view(folder).starts_with("/proc/");
}

// The path a symbolic link's text names: absolute, or from the link's folder.
CString LinkedPath(const CString& link, const CString& text)
{
    if (text.Left(1) == "/")
        return text;
    return FolderOf(link) + "/" + text;
}

SaveTarget::Kind KindOf(const struct stat& info)
{
    return S_ISREG(info.st_mode) ? SaveTarget::Kind::existing : SaveTarget::Kind::inPlace;
}

}  // namespace

int ResolveSaveTarget(const CString& path, SaveTarget& target, spectrel::FileSystem& files)
{
    target.path = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (files.StatLink(target.path.GetString(), target.info) != 0) {
            if (errno != ENOENT)
                return errno;
            target.kind = SaveTarget::Kind::newFile;
            return 0;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            if (S_ISDIR(target.info.st_mode))
                return EISDIR;
            target.kind = KindOf(target.info);
            return 0;
        }
        if (IsProcessLink(target.path)) {
            if (files.Stat(target.path.GetString(), target.info) != 0)
                return errno;
            target.kind = SaveTarget::Kind::inPlace;
            return 0;
        }
        char text[PATH_MAX];
        const ssize_t length = files.ReadLink(target.path.GetString(), text, sizeof text);
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= sizeof text)
            return ENAMETOOLONG;
        target.path = LinkedPath(target.path, CString(std::string_view(text, static_cast<std::size_t>(length))));
        if (target.path.GetLength() >= PATH_MAX)
            return ENAMETOOLONG;
    }
    return ELOOP;
}
