#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "output/named_descriptor.h"
#include "output/replacement_rights.h"

namespace korvane {

namespace {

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

void OutputFile::reset()
{
    abandon();
    failed_ = false;
    used_ = 0;
    error_.clear();
    target_.clear();
    ownsFile_ = true;
    inPlace_ = false;
}

bool OutputFile::open(const std::string& target)
{
    reset();
    // A NUL would cut the name short and send the data to another file.
    if (target.empty() || target.find('\0') != std::string::npos) {
        error_ = "No such file or directory";
        return false;
    }
    target_ = target;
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
        if (::stat(real.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
            target_ = real;
            return openStaged(std::filesystem::path(real).parent_path().string(), &real);
        }
        // A device, a FIFO or a socket has no folder to stand in; it is
        // written as it is, without truncating or creating anything.
        file_ = openedAs(::open(real.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    inPlace_ = true;
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        return false;
    }
    // Our buffer already gathers the writes; a second one would only copy.
    if (ownsFile_)
        std::setvbuf(file_, nullptr, _IONBF, 0);
    if (buffer_.size() < bufferSize)
        buffer_.resize(bufferSize);
    return true;
}

bool OutputFile::openBeside(const std::string& name)
{
    reset();
    if (name.empty() || name.find('\0') != std::string::npos) {
        error_ = "No such file or directory";
        return false;
    }
    target_ = name;
    return openStaged(std::filesystem::path(name).parent_path().string(), nullptr);
}

// A new file in `folder`, refused at once when it could not take the place
// of `place` (when known).
bool OutputFile::openStaged(const std::string& folder, const std::string* place)
{
    const int fd = staged_.create(folder);
    std::optional<std::string> refusal;
    if (fd < 0)
        refusal = std::strerror(errno);
    else if (place)
        refusal = adoptRightsOf(*place, fd);
    if (!refusal && (file_ = ::fdopen(fd, "wb")) == nullptr)
        refusal = std::strerror(errno);
    if (refusal) {
        if (fd >= 0)
            ::close(fd);
        staged_.discard();
        error_ = *refusal;
        return false;
    }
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

bool OutputFile::finish(const std::string* target, AtLink atLink)
{
    if (file_ == nullptr)
        return !failed_;
    flush();
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    const std::string place = !target ? target_ : atLink == AtLink::writeThrough ? followedPath(*target) : *target;
    // The rights are taken again just before the rename: a split save learns
    // its file's place only now, and the target may have changed meanwhile.
    // The file is named while it is still open, as only its descriptor leads to it.
    if (staged_.active() && !failed_) {
        if (const std::optional<std::string> refusal = adoptRightsOf(place, ::fileno(file_))) {
            failed_ = true;
            error_ = *refusal;
        } else if (!staged_.name(::fileno(file_))) {
            failed_ = true;
            error_ = std::strerror(errno);
        }
    }
    if (ownsFile_ && std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    file_ = nullptr;
    if (!staged_.active())
        return !failed_;
    if (!failed_ && !staged_.moveTo(place)) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    if (failed_)
        staged_.discard();
    return !failed_;
}

bool OutputFile::close()
{
    return finish(nullptr, AtLink::writeThrough);
}

bool OutputFile::closeAs(const std::string& target, AtLink atLink)
{
    return finish(&target, atLink);
}

void OutputFile::abandon()
{
    if (file_ != nullptr && ownsFile_)
        std::fclose(file_);
    file_ = nullptr;
    used_ = 0;
    staged_.discard();
}

}  // namespace korvane
