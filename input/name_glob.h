#pragma once

#include <string_view>

namespace korvane {

// Whether a file's base name matches a shell glob: `*` any run of
// characters, `?` one character, `[abc]`, `[a-z]` and `[!abc]` one
// character of (or not of) a set; every other character stands for itself.
// A `[` without its `]` stands for itself.
bool globMatches(std::string_view glob, std::string_view name) noexcept;

}  // namespace korvane
