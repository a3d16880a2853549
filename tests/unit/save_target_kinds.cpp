/*
 * Builds a list of save targets, each a name, a step that makes the target in a test folder, and a
 * check of that folder once a save is over. A caller runs prepare, saves to the path it returns,
 * then runs check with the same folder and the bytes it saved. A reader or an attribute value that
 * check needs from prepare travels in a shared_ptr captured by both lambdas. Kinds that need root
 * are dropped from the list at the end, according to the effective user.
 */
#include "save_target_kinds.h"

#include "special_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kOldBytes = "old contents\n";

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a link left where a file or device belongs fails the type
    // checks.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Attribute(const std::string& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    // A missing attribute, or one over 4096 bytes (ERANGE), gives size -1 and so an empty string;
    // a 7-byte value is cut to 7.
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

SaveTargetKind CharacterDevice()
{
    return {"a copy of /dev/null made with mknod",
            [](const TempDir& dir) {
                EXPECT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                return dir / "null";
            },
            [](const TempDir& dir, const std::string&) {
                // The device discards what is written, so the check looks for the node itself: a
                // save that renamed a regular file over it would fail here.
                const struct stat info = StatOf(dir / "null");
                EXPECT_TRUE(S_ISCHR(info.st_mode));
                EXPECT_EQ(info.st_rdev, makedev(1, 3));
            },
            true};
}

SaveTargetKind FifoWithAReader()
{
    // Prepare fills the inner pointer and check dereferences it, so check must not run first. The
    // outer shared_ptr gives every copy of the two lambdas the same reader, and std::function
    // requires copyable lambdas.
    auto reader = std::make_shared<std::unique_ptr<FifoReader>>();
    return {"a FIFO with a reader",
            [reader](const TempDir& dir) {
                EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
                *reader = std::make_unique<FifoReader>(dir / "fifo");
                return dir / "fifo";
            },
            [reader](const TempDir& dir, const std::string& bytes) {
                // Join waits for the reader's thread to finish; only then are the collected bytes
                // complete.
                EXPECT_EQ((*reader)->Join(), bytes);
                EXPECT_TRUE(S_ISFIFO(StatOf(dir / "fifo").st_mode));
            }};
}

SaveTargetKind DotDotAfterALink()
{
    return {"dot-dot after a link to a folder elsewhere",
            [](const TempDir& dir) {
                fs::create_directories(dir.Path() / "elsewhere/sub");
                fs::create_directory_symlink(dir / "elsewhere/sub", dir / "link");
                // The kernel follows link to elsewhere/sub before it takes "..", so the file
                // belongs at elsewhere/x.asc. Shortening the path as text would give x.asc in the
                // test folder, which the check rules out.
                return dir / "link/../x.asc";
            },
            [](const TempDir& dir, const std::string& bytes) {
                EXPECT_EQ(ReadBytes(dir / "elsewhere/x.asc"), bytes);
                EXPECT_FALSE(fs::exists(dir / "x.asc"));
            }};
}

SaveTargetKind DanglingLink()
{
    return {"a dangling link",
            [](const TempDir& dir) {
                fs::create_symlink("made.asc", dir / "dangling.asc");
                return dir / "dangling.asc";
            },
            [](const TempDir& dir, const std::string& bytes) {
                // is_symlink looks at the link itself, so this fails if the save replaced the link
                // instead of making the file it points to.
                EXPECT_TRUE(fs::is_symlink(dir / "dangling.asc"));
                EXPECT_EQ(ReadBytes(dir / "made.asc"), bytes);
            }};
}

SaveTargetKind DanglingChainAcrossFolders()
{
    return {"a chain of links ending dangling in another folder",
            [](const TempDir& dir) {
                fs::create_directory(dir.Path() / "sub");
                // chain.asc leads to sub/mid, which leads to made.asc beside it, so the save must
                // make sub/made.asc.
                fs::create_symlink("sub/mid", dir / "chain.asc");
                fs::create_symlink("made.asc", dir / "sub/mid");  // from sub, not from the first link
                return dir / "chain.asc";
            },
            [](const TempDir& dir, const std::string& bytes) {
                EXPECT_EQ(ReadBytes(dir / "sub/made.asc"), bytes);
                EXPECT_FALSE(fs::exists(dir / "made.asc"));
                EXPECT_TRUE(fs::is_symlink(dir / "sub/mid"));
            }};
}

SaveTargetKind HardLinks()
{
    return {"a file with two hard links",
            [](const TempDir& dir) {
                dir.Write("a.asc", kOldBytes);
                fs::create_hard_link(dir / "a.asc", dir / "b.asc");
                return dir / "a.asc";
            },
            [](const TempDir& dir, const std::string& bytes) {
                // Different contents under the two names show that a.asc now names a new file;
                // writing in place would change both.
                EXPECT_EQ(ReadBytes(dir / "a.asc"), bytes);
                EXPECT_EQ(ReadBytes(dir / "b.asc"), kOldBytes);  // the other name keeps the old file
            }};
}

SaveTargetKind OwnerAndSetgid()
{
    return {"another owner and the setgid bit, saved by root",
            [](const TempDir& dir) {
                const std::string path = dir.Write("shared.asc", kOldBytes);
                EXPECT_EQ(::chown(path.c_str(), 12345, 23456), 0);
                // This must follow the chown, since Linux clears the setgid bit of a
                // group-executable file when its owner changes, and 02674 has group execute.
                EXPECT_EQ(::chmod(path.c_str(), 02674), 0);
                return path;
            },
            [](const TempDir& dir, const std::string& bytes) {
                const struct stat info = StatOf(dir / "shared.asc");
                EXPECT_EQ(ReadBytes(dir / "shared.asc"), bytes);
                EXPECT_EQ(info.st_mode & 07777, 02674u);
                EXPECT_EQ(info.st_uid, 12345u);
                EXPECT_EQ(info.st_gid, 23456u);
            },
            true};
}

SaveTargetKind AccessControlList()
{
    auto acl = std::make_shared<std::string>();
    return {"an ACL",
            [acl](const TempDir& dir) {
                const std::string path = dir.Write("acl.asc", kOldBytes);
                const std::string command = "setfacl -m u:12345:rw,g:23456:r '" + path + "'";
                EXPECT_EQ(std::system(command.c_str()), 0) << "setfacl (Debian package acl) is needed";
                *acl = Attribute(path, "system.posix_acl_access");
                // Attribute answers an empty string on failure, and two empty strings would make
                // the later comparison pass without any ACL.
                EXPECT_FALSE(acl->empty());
                return path;
            },
            [acl](const TempDir& dir, const std::string& bytes) {
                EXPECT_EQ(ReadBytes(dir / "acl.asc"), bytes);
                EXPECT_EQ(Attribute(dir / "acl.asc", "system.posix_acl_access"), *acl);
            }};
}

SaveTargetKind UserAttribute()
{
    return {"a user extended attribute",
            [](const TempDir& dir) {
                const std::string path = dir.Write("tagged.asc", kOldBytes);
                EXPECT_EQ(::setxattr(path.c_str(), "user.origin", "bench 3", 7, 0), 0);
                return path;
            },
            [](const TempDir& dir, const std::string& bytes) {
                EXPECT_EQ(ReadBytes(dir / "tagged.asc"), bytes);
                EXPECT_EQ(Attribute(dir / "tagged.asc", "user.origin"), "bench 3");
            }};
}

SaveTargetKind LongName(std::size_t length, bool exists)
{
    // The length counts the four bytes of ".asc" and must be at least 4, or the subtraction wraps:
    // 248 gives 244 letters and the suffix.
    std::string name(length - 4, 'n');
    name.append(".asc");
    std::string title = exists ? "an existing" : "a new";
    title.append(" name of ").append(std::to_string(length)).append(" bytes");
    return {title, [name, exists](const TempDir& dir) { return exists ? dir.Write(name, kOldBytes) : dir / name; },
            [name](const TempDir& dir, const std::string& bytes) { EXPECT_EQ(ReadBytes(dir / name), bytes); }};
}

SaveTargetKind NewFile()
{
    return {"a new file", [](const TempDir& dir) { return dir / "new.asc"; },
            [](const TempDir& dir, const std::string& bytes) {
                // The mask can only be read by setting it, so it is put back at once. It belongs
                // to the whole process: a file made by another thread in between would get mask 0.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                EXPECT_EQ(ReadBytes(dir / "new.asc"), bytes);
                // With a mask of 022 the new file must have mode 0644, as a plain open with 0666
                // would give.
                EXPECT_EQ(StatOf(dir / "new.asc").st_mode & 07777, 0666u & ~mask);
            }};
}

}  // namespace

std::vector<SaveTargetKind> SaveTargetKinds()
{
    std::vector<SaveTargetKind> kinds = {
        CharacterDevice(), FifoWithAReader(), DotDotAfterALink(),  DanglingLink(),  DanglingChainAcrossFolders(),
        HardLinks(),       OwnerAndSetgid(),  AccessControlList(), UserAttribute(), NewFile(),
    };
    // 255 bytes is the usual Linux limit for one name, so a temporary name formed by lengthening
    // the target's would not fit. Eight lengths, existing and new, add 16 kinds to the ten above.
    for (std::size_t length = 248; length <= 255; ++length)
        for (bool exists : {true, false})
            kinds.push_back(LongName(length, exists));
    if (::geteuid() != 0)
        std::erase_if(kinds, [](const SaveTargetKind& kind) { return kind.needsRoot; });
    return kinds;
}

std::vector<std::string> HiddenNames(const TempDir& dir)
{
    std::vector<std::string> names;
    // The iterator does not enter linked folders, so a file is met once, under its real path. The
    // order is unspecified.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().string());
    return names;
}
