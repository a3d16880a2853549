/*
 * Carries owner, mode and extended attributes over to an open file, as far as the system allows.
 * Each list or value is fetched in two calls, one for its size and one for its bytes.
 */
#include "file_attributes.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The bytes of a list or value call, asked for its size first; none when
// the attribute is gone or cannot be read.
template <class Call>
std::optional<std::vector<char>> Fetch(Call call)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return {};
        std::vector<char> bytes(static_cast<std::size_t>(size));
        // A second call with size 0 would ask for the size again, so an empty result is returned
        // at once.
        if (size == 0)
            return bytes;
        const ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE)  // grown in between: ask again
            return {};
    }
    return {};
}

void CopyExtendedAttributes(int fd, const char* source)
{
    const auto names = Fetch([source](char* to, std::size_t size) { return ::listxattr(source, to, size); });
    // Names lie end to end, each with its own null: in "user.a", "user.b" the step is 6 + 1, from
    // 0 to 7. Without a final null strlen would run past the buffer.
    if (!names || names->empty() || names->back() != '\0')
        return;
    for (std::size_t at = 0; at < names->size(); at += std::strlen(names->data() + at) + 1) {
        const char* name = names->data() + at;
        const auto value =
            Fetch([source, name](char* to, std::size_t size) { return ::getxattr(source, name, to, size); });
        if (value)
            (void)::fsetxattr(fd, name, value->data(), value->size(), 0);
    }
}

}  // namespace

void CopyFileAttributes(int fd, const CString& source, const struct stat& info)
{
    (void)!::fchown(fd, info.st_uid, info.st_gid);
    (void)::fchmod(fd, info.st_mode & 07777);
    CopyExtendedAttributes(fd, source.GetString());
}
