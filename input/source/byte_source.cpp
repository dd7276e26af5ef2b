/*
 * Opens a path or standard input as a descriptor and reads it in order, counting the bytes. open()
 * makes the object; read() then moves the descriptor's position, while readTail() uses pread and
 * leaves it alone. The first failed read stores its reason in error_, and later reads return 0 at
 * once. Moves hand over the descriptor and its ownership together, so one object at most closes
 * it, and standard input is left open.
 */
#include "input/source/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace korvane {

namespace {

std::optional<std::uint64_t> regularSize(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

std::optional<ByteSource> ByteSource::open(std::string_view path, std::string& error)
{
    if (path == standardInput)
        return ByteSource(STDIN_FILENO, false, regularSize(STDIN_FILENO));
    // A NUL would cut the name short and open another file.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        error = "No such file or directory";
        return std::nullopt;
    }
    const std::string name(path);
    int fd = -1;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Opening a directory read-only succeeds, so it is turned down here rather than at the first
    // read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = std::strerror(EISDIR);
        return std::nullopt;
    }
    return ByteSource(fd, true, regularSize(fd));
}

ByteSource::ByteSource(ByteSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, false)), size_(other.size_),
      error_(std::move(other.error_)), bytesRead_(other.bytesRead_)
{}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept
{
    if (this != &other) {
        // The descriptor held until now is closed first, or it would leak when fd_ is overwritten.
        if (owned_)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        owned_ = std::exchange(other.owned_, false);
        size_ = other.size_;
        error_ = std::move(other.error_);
        bytesRead_ = other.bytesRead_;
    }
    return *this;
}

ByteSource::~ByteSource()
{
    if (owned_)
        ::close(fd_);
}

std::size_t ByteSource::read(char* out, std::size_t n)
{
    if (fd_ < 0 || failed())
        return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, out, n);
        if (got >= 0) {
            bytesRead_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno == EINTR)
            continue;
        error_ = std::strerror(errno);
        return 0;
    }
}

std::string ByteSource::readTail(std::size_t n) const
{
    if (!size_ || fd_ < 0)
        return {};
    // With size 100 and n 30, reading starts at 70; with n 200 it starts at 0, since the unsigned
    // subtraction would wrap.
    const std::uint64_t from = *size_ > n ? *size_ - n : 0;
    std::string tail(static_cast<std::size_t>(*size_ - from), '\0');
    std::size_t done = 0;
    while (done < tail.size()) {
        const ssize_t got = ::pread(fd_, tail.data() + done, tail.size() - done, static_cast<off_t>(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A file that shrank since it was opened gives 0 here; the loop ends and the tail is cut
        // to the bytes read.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    tail.resize(done);
    return tail;
}

}  // namespace korvane
