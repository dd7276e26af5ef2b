/*
 * Sets up an ODBC environment, a connection under it and then the link to the database, and later
 * disconnects; a failure comes back as text and success as nullopt. connected_ is true only from a
 * successful connect to a successful disconnect, and both close() and the destructor go by it.
 * Errors are read from the environment until the connection handle exists, and from the connection
 * after that.
 */
#include "db/odbc_connection.h"

#include "db/odbc_diagnostics.h"

namespace korvane {
namespace {

// SQLDriverConnect takes the length as a SQLSMALLINT.
constexpr std::size_t maxConnectStringLength = 32767;

}  // namespace

// Runs before the members are destroyed, so the disconnect precedes the freeing of the handles.
// connection_ is declared after environment_ and so is freed first, as ODBC requires.
OdbcConnection::~OdbcConnection()
{
    if (connected_)
        SQLDisconnect(connection_.get());
}

std::optional<std::string> OdbcConnection::open(std::string_view connectString)
{
    // The environment stays set when a later step fails, so a failed open() also uses the object
    // up, unless the environment itself could not be allocated.
    if (environment_)
        return "The ODBC connection has been opened before.";
    environment_ = OdbcHandle::allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    if (!environment_)
        return "The ODBC driver manager could not allocate an environment.";
    // ODBC wants the version declared before a connection is allocated under the environment.
    const SQLRETURN versionRc =
        SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(versionRc))
        return odbcDiagnosticText(environment_, "The ODBC driver manager refused ODBC version 3.");
    connection_ = OdbcHandle::allocate(SQL_HANDLE_DBC, environment_.get());
    if (!connection_)
        return odbcDiagnosticText(environment_, "The ODBC driver manager could not allocate a connection.");

    // Must come before the cast below, where 32768 would turn into a negative length.
    if (connectString.size() > maxConnectStringLength)
        return "The ODBC connect string is too long.";
    // The text is passed with its length, so it needs no terminator.
    std::string text(connectString);
    SQLCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc = SQLDriverConnect(connection_.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          static_cast<SQLSMALLINT>(text.size()), completed, sizeof completed,
                                          &completedLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        return odbcDiagnosticText(connection_, "The ODBC driver could not open the database and gave no reason.");
    connected_ = true;
    return std::nullopt;
}

std::optional<std::string> OdbcConnection::close()
{
    if (!connected_)
        return std::nullopt;
    // After a failure the destructor tries once more.
    if (!SQL_SUCCEEDED(SQLDisconnect(connection_.get())))
        return odbcDiagnosticText(connection_, "The ODBC driver could not close the database.");
    connected_ = false;
    return std::nullopt;
}

}  // namespace korvane
