#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// Whether writing `output` would replace the file `input` was read from:
// the same device and inode (a hard link, a link, another spelling of the
// path), or, where either does not exist, the same path once links are
// resolved. Standard input and output ("-") replace nothing, nor does an
// output that is a device, a FIFO or a socket, which is written in place.
bool writesOver(std::string_view output, std::string_view input);

// The first of `inputs` that writing `output` would replace; nothing when
// it replaces none.
std::optional<std::string> inputWrittenOver(std::string_view output, std::span<const std::string> inputs);

// The error line of an output refused because it is the input `input`.
std::string outputIsInputLine(std::string_view output, std::string_view input);

}  // namespace korvane
