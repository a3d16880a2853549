#include "temporary_name.h"

#include "path_utils.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kRandomLetters = 6;
// "." before the name, "." and the random letters after it.
constexpr int kAddedBytes = 2 + kRandomLetters;

std::atomic<std::uint64_t> g_counter {0};

// Mixed from the time, the process and a counter: unlikely to meet another
// writer's name (O_EXCL settles the rest).
std::uint64_t NextRandom()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 32) ^
                      (static_cast<std::uint64_t>(::getpid()) << 16) ^ (g_counter++ * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

CString TemporaryNameFor(const CString& destination)
{
    CString name = FileNameOf(destination);
    if (name.GetLength() > NAME_MAX - kAddedBytes)
        name = name.Left(NAME_MAX - kAddedBytes);
    std::string suffix(static_cast<std::size_t>(kRandomLetters), ' ');
    std::uint64_t random = NextRandom();
    for (char& letter : suffix) {
        letter = kLetters[random % kLetters.size()];
        random /= kLetters.size();
    }
    return FolderOf(destination) + "/." + name + "." + CString(std::move(suffix));
}
