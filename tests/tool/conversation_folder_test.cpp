// The conversation folder is trusted only as the user's own private folder;
// one that another user made first, a link, an open, too long or read-only
// one gives way to the user's cache; a peer of another user is told apart.

#include "framework/base/desktop/conversation_folder.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace conv = spectrel::conversation;

// Runs the choice of conversation folder against real folders, sockets and processes. Tests of the
// whole choice build a UserFolders, which points the environment into a temp folder of its own,
// then spoil or lengthen a candidate before ChooseFolder runs, and compare the folder it picks and
// the refusals joined into one text. The order matters, as the environment is read when the
// candidates are asked for. Cases with another user's id need root; the read-only cases run in a
// forked child that sends its answer back as text.
mode_t ModeOf(const std::string& path)
{
    // Zeroed first, so a path that lstat cannot read gives mode 0, which no check for 0700
    // accepts.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a folder's
    // 040700 comes out as 0700.
    return info.st_mode & 07777;
}

TEST(ConversationFolder, MadePrivateWhenMissing)
{
    const TempDir dir;
    const std::string folder = dir / "spectrel";
    std::string error;
    // The folder is missing here, so this call has to make it; the second call below meets the
    // folder this one left.
    ASSERT_TRUE(conv::EnsurePrivateFolder(folder, error)) << error;
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(conv::EnsurePrivateFolder(folder, error)) << "an existing private folder is used";
}

TEST(ConversationFolder, UntrustedFoldersAreRefused)
{
    const TempDir dir;
    std::string error;
    // The umask can take bits from mkdir's mode but not from chmod's, so the chmod gives exactly
    // the 0755 that the message quotes.
    const std::string open = dir / "open";
    ::mkdir(open.c_str(), 0700);
    ::chmod(open.c_str(), 0755);
    EXPECT_FALSE(conv::EnsurePrivateFolder(open, error));
    EXPECT_EQ(error, open + ": has mode 0755, not 0700");

    // The target is itself a private folder of this user, so nothing but the link can be the
    // reason for the refusal.
    const std::string target = dir / "target";
    ::mkdir(target.c_str(), 0700);
    const std::string link = dir / "link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(conv::EnsurePrivateFolder(link, error));
    EXPECT_EQ(error, link + ": is a symbolic link, not a folder");

    const std::string file = dir.Write("file", "x");
    EXPECT_FALSE(conv::EnsurePrivateFolder(file, error));

    // Giving a folder to another user takes root; for anyone else this part is passed over and the
    // test still counts as passed.
    if (::getuid() == 0) {
        const std::string foreign = dir / "foreign";
        ::mkdir(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(conv::EnsurePrivateFolder(foreign, error));
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
    }
}

TEST(ConversationFolder, SocketsListedAndStaleOnesRemoved)
{
    const TempDir dir;
    // It is bind that makes the socket file. Neither socket listens, and the live one is still
    // expected to stay in the folder.
    auto makeSocket = [&dir](const std::string& name) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = dir / name;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // A socket is named after its process; this process's own id is sure to be running during the
    // test.
    const std::string live = std::to_string(::getpid()) + ".sock";
    // A process id far above any the kernel hands out.
    const std::string gone = "2147483000.sock";
    const int liveFd = makeSocket(live);
    // Both descriptors stay open through the clean-up, so the process id in the name is what tells
    // the two files apart.
    const int goneFd = makeSocket(gone);
    // The right ending is not enough: this plain file must be missing from the list.
    dir.Write("notes.sock", "a file, not a socket");
    std::vector<std::string> both {dir / gone, dir / live};
    // The list is expected in text order, which depends on this process's id: 2147483000.sock
    // comes before 42.sock but after 1999.sock.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(conv::ListInstanceSockets(dir.Path().string()), both);
    conv::RemoveStaleSockets(dir.Path().string());
    EXPECT_EQ(conv::ListInstanceSockets(dir.Path().string()), std::vector<std::string> {dir / live});
    ::close(liveFd);
    ::close(goneFd);
}

TEST(ConversationFolder, FollowsTheRuntimeFolder)
{
    ::setenv("XDG_RUNTIME_DIR", "/run/user/test", 1);
    EXPECT_EQ(conv::CandidateFolders().front(), "/run/user/test/spectrel");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Without a runtime folder the first candidate carries the user id in its name, so users who
    // share a temp folder get different names.
    EXPECT_EQ(conv::CandidateFolders().front().find("/spectrel-" + std::to_string(::getuid())) != std::string::npos,
              true);
    EXPECT_EQ(conv::InstanceSocketPath("/f", 42), "/f/42.sock");
}

// Sets environment variables for one scope; the old values come back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // A copy would put the saved values back a second time, over whatever was set in between.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // Undone from the last change to the first, so a variable changed more than once ends at
        // its oldest value. After Unset, Set to /var/cache/user and Set to relative, the steps
        // back are /var/cache/user, unset, and then the value from before the test.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // A variable that was not set is removed again, not left behind as an empty one.
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    void Set(const char* name, const std::string& value)
    {
        // Has to come before setenv, or the new value would be saved as the old one.
        Save(name);
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        Save(name);
        ::unsetenv(name);
    }

private:
    void Save(const char* name)
    {
        // getenv points into the environment itself, which the coming setenv or unsetenv may
        // change, so the text is copied into a string at once.
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    // One entry for each change, in the order made; nullopt stands for a variable that was not
    // set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A user without a runtime folder (a plain su): a home and a temp folder
// of the test's own, where the shared conversation folder lies.
class UserFolders {
public:
    // The temp folder is open to all and sticky, as /tmp is. The chmod repeats the mode because
    // the umask would cut it in mkdir: with 022, 01777 would become 01755.
    UserFolders()
    {
        ::mkdir(Home().c_str(), 0700);
        ::mkdir(Temp().c_str(), 01777);
        ::chmod(Temp().c_str(), 01777);
        m_environment.Set("HOME", Home());
        m_environment.Set("TMPDIR", Temp());
        m_environment.Unset("XDG_RUNTIME_DIR");
        // Cleared as well, so that the cache is looked for under the HOME set above, where Cache()
        // expects it.
        m_environment.Unset("XDG_CACHE_HOME");
    }
    std::string Home() const { return m_dir / "home"; }
    std::string Temp() const { return m_dir / "tmp"; }
    // Just the path: the folder is left for ChooseFolder or a spoiler to make.
    std::string Shared() const { return Temp() + "/spectrel-" + std::to_string(::getuid()); }
    std::string Cache() const { return Home() + "/.cache/spectrel"; }
    // A path next to home and tmp, for what a test needs outside both of them.
    std::string Beside(const std::string& name) const { return m_dir / name; }
    ScopedEnvironment& Environment() { return m_environment; }

private:
    TempDir m_dir;
    // Declared after m_dir and so destroyed before it: the variables get their old values back
    // before the temp folder object goes.
    ScopedEnvironment m_environment;
};

// Uses lstat, so a link to a private folder does not pass for one; a missing path answers false.
bool IsPrivateFolderOfOurs(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 07777) == 0700;
}

TEST(ConversationFolder, TheSharedFolderWhenItIsFine)
{
    const UserFolders user;
    const conv::FolderChoice choice = conv::ChooseFolder();
    // Nothing has made this folder yet, so ChooseFolder must make it as well as name it.
    EXPECT_EQ(choice.folder, user.Shared());
    EXPECT_TRUE(choice.refused.empty()) << conv::Refusals(choice);
    EXPECT_TRUE(IsPrivateFolderOfOurs(user.Shared()));
    EXPECT_FALSE(std::filesystem::exists(user.Home() + "/.cache")) << "the cache is left alone";
}

// What someone else can do to the shared folder before this user makes it.
struct Spoiler {
    const char* name;
    const char* reason;  // the refusal, after "<folder>: "
    bool needsRoot;
    // Gets the shared folder's path before anything is there, and a spare path that the link case
    // uses for its target. It returns void because gtest's ASSERT macros leave with a plain
    // return; a failed one ends the spoiler, not the test that called it.
    void (*spoil)(const std::string& folder, const std::string& beside);
};

// WhenNoFolderWorksEachOneSaysWhy takes the link case by its index 1, so a new row belongs after
// it, or that index must change too.
const Spoiler kSpoilers[] = {
    {"made by another user", "belongs to another user", true,
     [](const std::string& folder, const std::string&) {
         ::mkdir(folder.c_str(), 0700);
         ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
     }},
    {"a link to a folder", "is a symbolic link, not a folder", false,
     [](const std::string& folder, const std::string& beside) {
         ::mkdir(beside.c_str(), 0700);
         ASSERT_EQ(::symlink(beside.c_str(), folder.c_str()), 0);
     }},
    {"open to all", "has mode 0777, not 0700", false,
     [](const std::string& folder, const std::string&) {
         ::mkdir(folder.c_str(), 0700);
         ::chmod(folder.c_str(), 0777);
     }},
    {"a file", "is not a folder", false,
     [](const std::string& folder, const std::string&) { ASSERT_TRUE(std::ofstream(folder) << "x"); }},
};

TEST(ConversationFolder, ASpoiledSharedFolderGivesWayToTheCache)
{
    for (const Spoiler& spoiler : kSpoilers) {
        SCOPED_TRACE(spoiler.name);
        if (spoiler.needsRoot && ::getuid() != 0) {
            std::cout << "not tried, " << spoiler.name << ": needs root to make a folder of another user\n";
            continue;
        }
        // Made anew for each case, so neither the spoiled folder nor a cache made by the case
        // before is there.
        const UserFolders user;
        spoiler.spoil(user.Shared(), user.Beside("theirs"));
        // Taken after spoiling and before the choice, to show below that the choice changes
        // neither mode nor owner. lstat looks at the link itself in the link case.
        struct stat before {};
        ::lstat(user.Shared().c_str(), &before);

        const conv::FolderChoice choice = conv::ChooseFolder();
        EXPECT_EQ(choice.folder, user.Cache());
        // Compared whole: the shared folder is refused once, and the cache adds no refusal of its
        // own.
        EXPECT_EQ(conv::Refusals(choice), user.Shared() + ": " + spoiler.reason);
        EXPECT_TRUE(IsPrivateFolderOfOurs(user.Cache()));
        EXPECT_TRUE(IsPrivateFolderOfOurs(user.Home() + "/.cache")) << "made as a user's cache is made";
        struct stat after {};
        ::lstat(user.Shared().c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode) << "what the other made is left as it is";
        EXPECT_EQ(after.st_uid, before.st_uid);
        // This time the cache folder is already there, so the second choice must accept what the
        // first one made.
        EXPECT_EQ(conv::ChooseFolder().folder, user.Cache()) << "the same folder on every look";
    }
}

// The runtime folder whose path leaves room for the longest instance
// socket is used, and one byte more gives way: the socket of the highest
// process id binds in the longest folder allowed.
TEST(ConversationFolder, AFolderTooLongForASocketGivesWay)
{
    UserFolders user;
    const std::string base = user.Beside("r");
    // Keeps the unsigned subtraction below from wrapping round: with the limit of 91, base has at
    // most 80 bytes, which leaves a fill of at least 2.
    ASSERT_LT(base.size() + 10, conv::kMaxFolderBytes) << "the test's temp folder is too deep";
    // For a base of 30 bytes the fill is 91 - 30 - 9 = 52. The runtime folder then has 82 bytes
    // and, with /spectrel, exactly 91; the extra byte of the second round makes it 92.
    const std::size_t fill = conv::kMaxFolderBytes - base.size() - std::string("/spectrel").size();
    for (const std::size_t extra : {std::size_t {0}, std::size_t {1}}) {
        SCOPED_TRACE(extra);
        const std::string runtime = base + std::string(fill + extra, 'r');
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        user.Environment().Set("XDG_RUNTIME_DIR", runtime);
        const conv::FolderChoice choice = conv::ChooseFolder();
        const std::string folder = runtime + "/spectrel";
        if (extra == 0) {
            ASSERT_EQ(choice.folder, folder) << conv::Refusals(choice);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // The highest id, 2147483647, adds "/2147483647.sock", 16 bytes, to the folder's 91.
            // That makes 107, and with the closing null it fills the 108 bytes of sun_path on
            // Linux.
            const std::string socket = conv::InstanceSocketPath(folder, std::numeric_limits<pid_t>::max());
            ASSERT_LT(socket.size(), sizeof address.sun_path);
            std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
            EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socket;
            ::close(fd);
        } else {
            EXPECT_EQ(choice.folder, user.Cache());
            EXPECT_EQ(conv::Refusals(choice), folder + ": is too long for a socket (92 bytes, at most 91)");
            // The length has to be judged before the folder is made, or a refused folder would be
            // left behind.
            EXPECT_FALSE(std::filesystem::exists(folder)) << "not made";
        }
    }
}

TEST(ConversationFolder, TheCacheFollowsItsVariable)
{
    UserFolders user;
    // Just the candidates are listed here, with no choice made, so the test does not need a folder
    // at this path.
    user.Environment().Set("XDG_CACHE_HOME", "/var/cache/user");
    EXPECT_EQ(conv::CandidateFolders().back(), "/var/cache/user/spectrel");
    user.Environment().Set("XDG_CACHE_HOME", "relative");
    EXPECT_EQ(conv::CandidateFolders().back(), user.Cache()) << "a relative path is ignored";
    EXPECT_EQ(conv::CandidateFolders().front(), user.Shared());
}

TEST(ConversationFolder, WhenNoFolderWorksEachOneSaysWhy)
{
    UserFolders user;
    kSpoilers[1].spoil(user.Shared(), user.Beside("theirs"));
    // The name alone has as many bytes as a whole folder path may have, so the cache is too long
    // wherever the temp folder lies.
    const std::string cache = user.Beside(std::string(conv::kMaxFolderBytes, 'c'));
    user.Environment().Set("XDG_CACHE_HOME", cache);
    const conv::FolderChoice choice = conv::ChooseFolder();
    // An empty folder is how the choice says that no candidate worked.
    EXPECT_EQ(choice.folder, "");
    // The refusals stand in the order of the candidates, joined by "; ". The 9 is the length of
    // /spectrel: a cache path of 111 bytes is reported as 120.
    EXPECT_EQ(conv::Refusals(choice), user.Shared() + ": is a symbolic link, not a folder; " + cache +
                                          "/spectrel: is too long for a socket (" + std::to_string(cache.size() + 9) +
                                          " bytes, at most 91)");
}

// Runs `body` in a child process with a mount namespace of its own, where
// `folder` is a read-only file system (holding a 0700 folder `inside` when
// given); answers what `body` answers, or "skip: <why>".
std::string WithReadOnlyFolder(const std::string& folder, const std::string& inside,
                               const std::function<std::string()>& body)
{
    // The child has its own copy of memory after fork, so its answer has to come back through a
    // pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "skip: no pipe";
    // Read before unshare: in a new user namespace without a mapping, getuid and getgid give the
    // overflow id, and the maps below would be wrong.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Ends the child, so a failed step goes no further. _exit runs no destructors, so the
        // child's copies of the test's objects do not clean up folders the parent still uses, nor
        // is buffered output written twice.
        auto answer = [&](const std::string& text) {
            (void)::write(pipeFds[1], text.data(), text.size());
            ::_exit(0);
        };
        // The flush makes a refusal by the kernel show in the result. Below, setgroups must be
        // denied before an ordinary user may write gid_map, and a map such as "1000 1000 1" keeps
        // the one id as it is, so new files still belong to the user.
        auto writeFile = [](const char* path, const std::string& text) {
            std::ofstream file(path);
            return static_cast<bool>(file << text << std::flush);
        };
        // A user other than root maps itself into a user namespace of its
        // own, where it may mount.
        if (uid != 0 && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeFile("/proc/self/setgroups", "deny") ||
                         !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                         !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")))
            answer(std::string("skip: no user namespace: ") + std::strerror(errno));
        // Root may mount already and needs just a mount namespace, which keeps the mounts away
        // from the rest of the system.
        if (uid == 0 && ::unshare(CLONE_NEWNS) != 0)
            answer(std::string("skip: no mount namespace: ") + std::strerror(errno));
        // Mounts are made private first; where "/" is shared, the new one would otherwise spread
        // to the parent's namespace. Mode 0700 keeps the mounted folder as private as the one it
        // covers.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("spectrel-test", folder.c_str(), "tmpfs", 0, "mode=0700") != 0)
            answer(std::string("skip: cannot mount: ") + std::strerror(errno));
        // Has to happen between the mount and the read-only remount, after which mkdir would fail.
        if (!inside.empty())
            ::mkdir(inside.c_str(), 0700);
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            answer(std::string("skip: cannot remount read-only: ") + std::strerror(errno));
        // The home folder lies outside the mount and stays writable, so the body can still make
        // the cache there.
        answer(body());
    }
    ::close(pipeFds[1]);
    // The parent's own write end is closed above; while it was open, read would wait and never
    // report the end.
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    // Reads until the child's end closes. A read broken off by a signal gives -1, which max turns
    // into 0 bytes to append, and the loop tries again.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        text.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An answer counts just when the child ended by itself with status 0; text from one that
    // crashed is dropped.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}

TEST(ConversationFolder, AReadOnlyRuntimeFolderGivesWayToTheCache)
{
    struct Case {
        const char* name;
        bool folderThere;  // made before the file system became read-only
        const char* reason;
    };
    const Case cases[] = {
        {"to be made", false, "cannot be made (Read-only file system)"},
        {"already there", true, "is not writable (Read-only file system)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolders user;
        const std::string runtime = user.Beside("runtime");
        // The mount covers this folder in the child's namespace alone, so the parent goes on
        // seeing the plain folder.
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        user.Environment().Set("XDG_RUNTIME_DIR", runtime);
        const std::string folder = runtime + "/spectrel";
        // Folder and refusals travel as one text with a line break between them, since the
        // FolderChoice itself stays in the child.
        const std::string answer = WithReadOnlyFolder(runtime, c.folderThere ? folder : "", [] {
            const conv::FolderChoice choice = conv::ChooseFolder();
            return choice.folder + "\n" + conv::Refusals(choice);
        });
        // rfind from position 0 matches at the very start or not at all, and substr(6) cuts off
        // "skip: ". GTEST_SKIP leaves the whole test, so the second case is not tried either.
        if (answer.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << "a read-only file system needs a mount namespace: " << answer.substr(6);
        EXPECT_EQ(answer, user.Cache() + "\n" + folder + ": " + c.reason);
    }
}

// A peer of another user: a child that drops to "nobody" connects to a
// socket this process listens on.
TEST(ConversationFolder, PeerOfAnotherUserIsToldApart)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    // To connect, the other user needs to pass through the folder and to write to the socket,
    // hence mode 0755 here and 0777 on the socket below.
    const TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string path = dir / "peer.sock";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::chmod(path.c_str(), 0777);
    ASSERT_EQ(::listen(server, 2), 0);

    // Forks one peer, accepts its connection and answers whether it counts as the same user. The
    // socket already listens before the fork, so the child cannot connect too early.
    auto connectAs = [&](uid_t uid) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first: once setuid has given up root, setgid would be refused.
            if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            char byte = 0;
            (void)::read(fd, &byte, 1);  // stays until the parent closes
            ::_exit(result == 0 ? 0 : 1);
        }
        const int fd = ::accept(server, nullptr, nullptr);
        const bool same = conv::PeerIsSameUser(fd);
        ::close(fd);
        // The close above must come before this wait. The child sits in read until its connection
        // ends, so the other order would leave both waiting for each other.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Status 2 means the child could not change its ids and 1 that it could not connect;
        // either would make the answer worthless.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return same;
    };
    EXPECT_FALSE(connectAs(65534));
    EXPECT_TRUE(connectAs(0));
    ::close(server);
}

}  // namespace
