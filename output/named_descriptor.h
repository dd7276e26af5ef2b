#pragma once

#include <optional>
#include <string_view>

namespace korvane {

// The open-file descriptor of this process that `path` names: "/dev/stdout"
// (1), "/dev/stderr" (2), "/dev/stdin" (0), "/dev/fd/N", "/proc/self/fd/N",
// "/proc/<our pid>/fd/N", or a symbolic link leading to one of them. Such a
// path is a view of the descriptor, not a file of its own: opening it anew
// would truncate a file the shell opened for appending, and fails outright
// for a pipe or a socket. Nothing when the path names no descriptor; the
// number is given whether or not the descriptor is open.
std::optional<int> namedDescriptor(std::string_view path);

}  // namespace korvane
