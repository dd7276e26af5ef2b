#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "output/named_descriptor.h"

namespace korvane {

namespace {

// The mode a new file gets: read and write for everyone, less the umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a path names once its links are followed, kept as written when
// it does not exist yet.
std::string followedPath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path followed = std::filesystem::path(path);
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(followed, ec); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(followed, ec);
        if (ec)
            break;
        followed = next.is_absolute() ? next : followed.parent_path() / next;
    }
    return followed.string();
}

// A stream over `fd` for writing, which it closes; null when `fd` is not
// open or the stream cannot be made (errno tells why).
std::FILE* openedAs(int fd)
{
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // A descriptor open only for reading is, for a writer, not open.
        const int error = errno == EINVAL ? EBADF : errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

bool OutputFile::open(const std::string& target)
{
    abandon();
    failed_ = false;
    used_ = 0;
    error_.clear();
    // A NUL would cut the name short and send the data to another file.
    if (target.empty() || target.find('\0') != std::string::npos) {
        error_ = "No such file or directory";
        return false;
    }
    target_ = target;
    temporary_.clear();
    ownsFile_ = target != standardOutput;
    if (!ownsFile_) {
        file_ = stdout;
    } else if (const std::optional<int> descriptor = namedDescriptor(target)) {
        // "/dev/stdout", "/dev/fd/3": written through the descriptor itself,
        // at its offset and with its flags (a shell's >> appends), never
        // opened anew, truncated or renamed over. Closing the copy leaves
        // the descriptor open.
        file_ = openedAs(::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0));
    } else {
        const std::string real = followedPath(target);
        struct stat info {};
        const bool exists = ::stat(real.c_str(), &info) == 0;
        if (exists && !S_ISREG(info.st_mode)) {
            // A device, a FIFO or a socket has no folder to stand in; it is
            // written as it is, without truncating or creating anything.
            file_ = openedAs(::open(real.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        } else {
            const std::filesystem::path place(real);
            // A short name, so that it fits where the target's own name only just fits.
            std::string pattern = (place.parent_path() / ".korvane.XXXXXX").string();
            const int fd = ::mkstemp(pattern.data());
            if (fd >= 0) {
                ::fchmod(fd, exists ? (info.st_mode & 07777) : newFileMode());
                file_ = ::fdopen(fd, "wb");
                if (!file_)
                    ::close(fd);
                temporary_ = pattern;
                note_.emplace(temporary_);
                target_ = real;
            }
        }
    }
    inPlace_ = temporary_.empty();
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        if (!temporary_.empty())
            std::remove(temporary_.c_str());
        temporary_.clear();
        note_.reset();
        return false;
    }
    // Our buffer already gathers the writes; a second one would only copy.
    if (ownsFile_)
        std::setvbuf(file_, nullptr, _IONBF, 0);
    if (buffer_.size() < bufferSize)
        buffer_.resize(bufferSize);
    return true;
}

void OutputFile::flush()
{
    if (used_ != 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    used_ = 0;
}

char* OutputFile::space(std::size_t n)
{
    if (buffer_.size() - used_ < n) {
        flush();
        if (buffer_.size() < n)
            buffer_.resize(n);
    }
    return buffer_.data() + used_;
}

void OutputFile::write(std::string_view text)
{
    std::memcpy(space(text.size()), text.data(), text.size());
    commit(text.size());
}

bool OutputFile::finish(const std::string* target)
{
    if (file_ == nullptr)
        return !failed_;
    flush();
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    if (ownsFile_ && std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    file_ = nullptr;
    if (temporary_.empty())
        return !failed_;
    const std::string place = target ? followedPath(*target) : target_;
    if (!failed_ && std::rename(temporary_.c_str(), place.c_str()) != 0) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    if (failed_)
        std::remove(temporary_.c_str());
    temporary_.clear();
    note_.reset();
    return !failed_;
}

bool OutputFile::close()
{
    return finish(nullptr);
}

bool OutputFile::closeAs(const std::string& target)
{
    return finish(&target);
}

void OutputFile::abandon()
{
    if (file_ != nullptr && ownsFile_)
        std::fclose(file_);
    file_ = nullptr;
    used_ = 0;
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
    temporary_.clear();
    note_.reset();
}

}  // namespace korvane
