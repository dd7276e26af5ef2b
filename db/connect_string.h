#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A connect string, or why none could be built.
struct ConnectStringResult {
    std::optional<std::string> connectString;
    std::string errorText;  // set when connectString is empty
};

// Builds "DRIVER={driver};DBQ=path;Database=path". The path goes in twice
// because the Access driver reads DBQ and the SQLite driver reads Database.
//
// A driver name or path holding ';', '{', '}' or a NUL character is refused:
// neither driver honours ODBC's braced values, so such a value would end
// its attribute early and could add attributes of its own (for example one
// that loads a library).
ConnectStringResult buildConnectString(std::string_view driverName, std::string_view databasePath);

}  // namespace korvane
