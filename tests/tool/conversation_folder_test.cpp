// The conversation folder is trusted only as the user's own private folder,
// and a peer of another user is told apart.

#include "framework/base/conversation_folder.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace conv = spectrel::conversation;

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(ConversationFolder, MadePrivateWhenMissing)
{
    const TempDir dir;
    const std::string folder = dir / "spectrel";
    std::string error;
    ASSERT_TRUE(conv::EnsurePrivateFolder(folder, error)) << error;
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(conv::EnsurePrivateFolder(folder, error)) << "an existing private folder is used";
}

TEST(ConversationFolder, UntrustedFoldersAreRefused)
{
    const TempDir dir;
    std::string error;
    const std::string open = dir / "open";
    ::mkdir(open.c_str(), 0700);
    ::chmod(open.c_str(), 0755);
    EXPECT_FALSE(conv::EnsurePrivateFolder(open, error));
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;

    const std::string target = dir / "target";
    ::mkdir(target.c_str(), 0700);
    const std::string link = dir / "link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(conv::EnsurePrivateFolder(link, error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;

    const std::string file = dir.Write("file", "x");
    EXPECT_FALSE(conv::EnsurePrivateFolder(file, error));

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
    auto makeSocket = [&dir](const std::string& name) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = dir / name;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    const std::string live = std::to_string(::getpid()) + ".sock";
    // A process id far above any the kernel hands out.
    const std::string gone = "2147483000.sock";
    const int liveFd = makeSocket(live);
    const int goneFd = makeSocket(gone);
    dir.Write("notes.sock", "a file, not a socket");
    std::vector<std::string> both {dir / gone, dir / live};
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
    EXPECT_EQ(conv::SocketFolder(), "/run/user/test/spectrel");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(conv::SocketFolder().find("/spectrel-" + std::to_string(::getuid())) != std::string::npos, true);
    EXPECT_EQ(conv::InstanceSocketPath("/f", 42), "/f/42.sock");
}

// A peer of another user: a child that drops to "nobody" connects to a
// socket this process listens on.
TEST(ConversationFolder, PeerOfAnotherUserIsToldApart)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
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

    auto connectAs = [&](uid_t uid) {
        const pid_t child = ::fork();
        if (child == 0) {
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
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return same;
    };
    EXPECT_FALSE(connectAs(65534));
    EXPECT_TRUE(connectAs(0));
    ::close(server);
}

}  // namespace
