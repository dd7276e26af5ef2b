#pragma once

#include <string_view>

namespace korvane {

// The Access database that "Fill Database" walks. The window shows it in
// its hidden text box 1005; nothing else chooses the database.
inline constexpr std::string_view defaultDatabasePath = "/srv/zelvo/Metadata.accdb";

}  // namespace korvane
