#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// "Fill Database": the walk over the metadata of the Access database the
// window names, through the ODBC driver manager. Kept apart from the rest of
// the session, so that a front end without it links no ODBC.

// The database the walk reads.
std::string_view metadataDatabasePath() noexcept;

// Walks the database's metadata; the text of the error box when the walk
// failed, nothing when it succeeded.
std::optional<std::string> fillDatabase();

}  // namespace korvane
