/*
 * Runs one query over a connection of its own and collects the requested fields as text. Control
 * goes from opening the connection to running the statement, matching field names to column
 * numbers once, and then fetching record by record until the driver reports no more data. Each
 * step returns an Error that is empty on success, so "if (Error error = ...)" enters its branch on
 * failure and passes the first error text up unchanged. The caller gets either all the records or
 * an error text with no records.
 */
#include "db/odbc_text_query.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "db/odbc_connection.h"
#include "db/odbc_diagnostics.h"

namespace korvane {
namespace {

using Error = std::optional<std::string>;

// The sizes are compared first because std::equal takes its length from a alone and would read
// past a shorter b. Only A to Z are folded, independent of the locale; other bytes must match
// exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

Error statementError(const OdbcHandle& statement, std::string_view fallback)
{
    return odbcDiagnosticText(statement, fallback);
}

// Asks for a forward-only, read-only record set and runs the query.
Error openRecordSet(const OdbcHandle& statement, std::string_view query)
{
    // Both attributes go before SQLExecDirect because ODBC does not let them change once the
    // cursor is open.
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement.get(), SQL_ATTR_CURSOR_TYPE,
                                      reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0)))
        return statementError(statement, "The ODBC driver refused a forward-only record set.");
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement.get(), SQL_ATTR_CONCURRENCY,
                                      reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0)))
        return statementError(statement, "The ODBC driver refused a read-only record set.");
    std::string text(query);
    if (!SQL_SUCCEEDED(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                     static_cast<SQLINTEGER>(text.size()))))
        return statementError(statement, "The ODBC driver could not run the query.");
    return std::nullopt;
}

// The name of result column number (counted from 1).
Error columnName(const OdbcHandle& statement, SQLUSMALLINT number, std::string& name)
{
    SQLCHAR buffer[256];
    SQLSMALLINT length = 0, dataType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(statement.get(), number, buffer, sizeof buffer, &length, &dataType, &size,
                                      &digits, &nullable)))
        return statementError(statement, "The ODBC driver could not describe the record set.");
    // The driver reports the full length of the name even when it had to cut it to fit. A name of
    // 300 characters leaves 255 and a terminator in the buffer, so 300 is clamped to 255; a
    // negative length gives an empty name.
    const auto kept = std::clamp<SQLSMALLINT>(length, 0, sizeof buffer - 1);
    name.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(kept));
    return std::nullopt;
}

// The column number of each field name, in the order of the names.
Error findColumns(const OdbcHandle& statement, std::span<const std::string_view> fieldNames,
                  std::vector<SQLUSMALLINT>& columns)
{
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &count)))
        return statementError(statement, "The ODBC driver could not count the columns of the record set.");
    // With no result columns the list is empty, and the first requested field is then reported as
    // lacking.
    std::vector<std::string> names(count < 0 ? 0 : static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Error error = columnName(statement, static_cast<SQLUSMALLINT>(i + 1), names[i]))
            return error;
    columns.clear();
    for (std::string_view field : fieldNames) {
        // The first match wins, so of two columns with the same name the one further left is read.
        // The index counts from 0 but ODBC columns from 1: a match at names[1] becomes column 2.
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return equalsIgnoringAsciiCase(name, field); });
        if (found == names.end())
            return "The record set has no field named " + std::string(field) + ".";
        columns.push_back(static_cast<SQLUSMALLINT>(found - names.begin() + 1));
    }
    return std::nullopt;
}

// Reads one field of the current record as text, in pieces if it is long.
Error readText(const OdbcHandle& statement, SQLUSMALLINT column, std::string& text)
{
    text.clear();
    char buffer[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement.get(), column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            return std::nullopt;  // the previous piece was the last
        if (!SQL_SUCCEEDED(rc))
            return statementError(statement, "The ODBC driver could not read a field.");
        // text was cleared on entry, so a NULL field ends as an empty string and looks the same as
        // an empty one.
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        // The indicator holds the bytes still to come before this call, or a negative value when
        // the driver cannot tell. For a field of 1000 bytes the first call reports 1000 and fills
        // the buffer with 511 bytes and a terminator, so the length is taken from the text; the
        // second reports 489, which fits, and ends the loop. Exactly 512 does not count as whole,
        // since the terminator needs a byte too.
        const bool whole = indicator >= 0 && static_cast<std::size_t>(indicator) < sizeof buffer;
        const std::size_t length = whole ? static_cast<std::size_t>(indicator) : std::char_traits<char>::length(buffer);
        text.append(buffer, std::min(length, sizeof buffer - 1));
        // A piece that added nothing cannot be followed by more; stop rather than spin.
        if (whole || rc == SQL_SUCCESS || length == 0)
            return std::nullopt;
    }
}

// Reads the requested fields of the current record. Fields are fetched in
// ascending column order, which every driver supports.
Error readRecord(const OdbcHandle& statement, const std::vector<SQLUSMALLINT>& columns,
                 std::vector<std::string>& record)
{
    std::vector<std::size_t> order(columns.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts positions rather than columns, so each text still lands where the caller asked for it.
    // With columns {3, 1} the order becomes {1, 0}: column 1 is read into record[1], then column 3
    // into record[0]. Sorting also puts equal columns next to each other, which the check for
    // repeats below relies on.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return columns[a] < columns[b]; });
    record.assign(columns.size(), {});
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t field = order[i];
        // A field named twice is read once: a second read of a column yields nothing.
        if (i > 0 && columns[order[i - 1]] == columns[field]) {
            record[field] = record[order[i - 1]];
            continue;
        }
        if (Error error = readText(statement, columns[field], record[field]))
            return error;
    }
    return std::nullopt;
}

// Runs the query on the open connection and reads every record.
Error readRecords(const OdbcConnection& connection, std::string_view query,
                  std::span<const std::string_view> fieldNames, std::vector<std::vector<std::string>>& records)
{
    // Owned by this function, so the statement is freed on every return, before the caller closes
    // or destroys the connection it was made on.
    const OdbcHandle statement = OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle().get());
    if (!statement)
        return odbcDiagnosticText(connection.handle(), "The ODBC driver could not allocate a statement.");
    if (Error error = openRecordSet(statement, query))
        return error;
    std::vector<SQLUSMALLINT> columns;
    // Done once before the first fetch, so a missing field is an error even when the query yields
    // no records.
    if (Error error = findColumns(statement, fieldNames, columns))
        return error;
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA)
            return std::nullopt;
        if (!SQL_SUCCEEDED(rc))
            return statementError(statement, "The ODBC driver could not move to the next record.");
        std::vector<std::string> record;
        if (Error error = readRecord(statement, columns, record))
            return error;
        records.push_back(std::move(record));
    }
}

// Starts from a fresh result, so succeeded stays false and records read before the error are not
// carried along.
TextQueryResult failure(std::string text)
{
    TextQueryResult result;
    result.errorText = std::move(text);
    return result;
}

}  // namespace

TextQueryResult readTextFields(std::string_view connectString, std::string_view query,
                               std::span<const std::string_view> fieldNames)
{
    OdbcConnection connection;
    if (Error error = connection.open(connectString))
        return failure(std::move(*error));
    TextQueryResult result;
    if (Error error = readRecords(connection, query, fieldNames, result.records))
        return failure(std::move(*error));
    // A failed disconnect fails the whole query, although every record has been read by then. On
    // the earlier error returns close() is not called, and the destructor of connection
    // disconnects instead.
    if (Error error = connection.close())
        return failure(std::move(*error));
    result.succeeded = true;
    return result;
}

}  // namespace korvane
