#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace korvane::test {

// The name under which the SQLite ODBC driver is registered for the tests.
inline constexpr std::string_view sqliteDriverName = "Korvane Test SQLite3";

// A folder of this test process that holds a private odbcinst.ini (the
// SQLite driver, and odbc-mdbtools under the Access driver's name) and the
// test databases. The first call points the driver manager at it, so it
// must come before the first ODBC call; the folder is removed at exit.
const std::filesystem::path& privateOdbcFolder();

// Creates a SQLite database at path through the registered SQLite driver
// and runs statements on it; fails the current test on any error.
void createSqliteDatabase(const std::filesystem::path& path, std::span<const std::string_view> statements);

// How many open file descriptors of this process refer to path.
int openDescriptorsOn(const std::filesystem::path& path);

}  // namespace korvane::test
