#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/odbc_handle.h"

namespace korvane {

// One ODBC connection with its own environment. The destructor disconnects
// and frees both handles, whatever state open() or close() left behind.
// Statements made on it must be freed before it.
class OdbcConnection {
public:
    OdbcConnection() = default;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;
    ~OdbcConnection();

    // Connects through the driver manager without prompting. Returns the
    // error text on failure. A connection is opened at most once.
    std::optional<std::string> open(std::string_view connectString);
    // Disconnects. Returns the error text when the driver reports a failure.
    std::optional<std::string> close();

    // The connection handle, for statements and their diagnostics.
    const OdbcHandle& handle() const { return connection_; }

private:
    OdbcHandle environment_;
    OdbcHandle connection_;
    bool connected_ = false;
};

}  // namespace korvane
