#include "output/replacement_rights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {
namespace {

// The mode a new file gets: read and write for everyone, less the umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<std::string> systemError()
{
    return std::string(std::strerror(errno));
}

}  // namespace

std::optional<std::string> adoptRightsOf(const std::string& place, int fd)
{
    struct stat old {};
    const bool found = ::lstat(place.c_str(), &old) == 0;
    if (!found && errno != ENOENT)
        return systemError();
    if (!found || S_ISLNK(old.st_mode)) {
        if (::fchmod(fd, newFileMode()) != 0)
            return systemError();
        return std::nullopt;
    }
    if (S_ISDIR(old.st_mode))
        return std::string(std::strerror(EISDIR));
    // A device, a FIFO or a socket is never replaced by a plain file.
    if (!S_ISREG(old.st_mode))
        return std::string("Not a regular file");
    if (::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0)
        return systemError();
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return systemError();
    // The owner first: changing it can clear the set-user-ID and set-group-ID bits.
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno == EPERM)
            return std::string(std::strerror(EACCES)) + ": its owner and group could not be kept";
        return systemError();
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return systemError();
    return std::nullopt;
}

}  // namespace korvane
