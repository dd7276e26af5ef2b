#include "output/staged_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace korvane {
namespace {

// Fresh names tried before a folder is taken to have none left.
constexpr int nameAttempts = 100;
constexpr std::string_view namePrefix = ".korvane.";

// The path through which the file open on `fd` can be linked to a name.
std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Six letters or digits, drawn at random: a short name, so that it fits
// where the target's own name only just fits.
std::string randomTag()
{
    static constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned char& byte : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string tag;
    for (unsigned char byte : bytes)
        tag += symbols[byte % symbols.size()];
    return tag;
}

}  // namespace

int StagedFile::create(const std::string& folder, Kind kind)
{
    discard();
    folder_ = folder.empty() ? std::string(".") : folder;
    if (kind == Kind::unnamedWherePossible) {
        const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        // Without /proc the file could never be given its name.
        if (fd >= 0 && ::access(descriptorPath(fd).c_str(), F_OK) == 0) {
            active_ = true;
            return fd;
        }
        if (fd >= 0)
            ::close(fd);
    }
    std::string pattern = (std::filesystem::path(folder_) / (std::string(namePrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    path_ = pattern;
    note_.emplace(path_);
    active_ = true;
    return fd;
}

bool StagedFile::name(int fd)
{
    if (!active_) {
        errno = EBADF;
        return false;
    }
    if (!path_.empty())
        return true;
    const std::string source = descriptorPath(fd);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const std::string candidate =
            (std::filesystem::path(folder_) / (std::string(namePrefix) + randomTag())).string();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path_ = candidate;
            note_.emplace(path_);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool StagedFile::moveTo(const std::string& place)
{
    if (path_.empty()) {
        errno = EBADF;
        return false;
    }
    if (::rename(path_.c_str(), place.c_str()) != 0)
        return false;
    path_.clear();
    note_.reset();
    active_ = false;
    return true;
}

void StagedFile::discard() noexcept
{
    // The name goes before the note, so that a signal in between finds it
    // gone rather than leaving it.
    if (!path_.empty())
        ::unlink(path_.c_str());
    note_.reset();
    path_.clear();
    folder_.clear();
    active_ = false;
}

}  // namespace korvane
