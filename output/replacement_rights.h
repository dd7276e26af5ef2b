#pragma once

#include <optional>
#include <string>

namespace korvane {

// Readies the new file open on `fd` to take the place of `place`. Where a
// file stands there, the user must be allowed to write that file itself, as
// a shell's > requires (the folder being writable is not enough), and the new
// file takes its owner, group and permissions, so that whoever could read or
// write the old file can do so with the new one. Where nothing stands there,
// or a symbolic link that is itself to be replaced, the new file gets the
// permissions of any new file (0666 less the umask). Returns why the file
// may not take that place, or nothing when it may.
std::optional<std::string> adoptRightsOf(const std::string& place, int fd);

}  // namespace korvane
