#include "db/odbc_diagnostics.h"

#include <vector>

namespace korvane {
namespace {

// Reads the message text of diagnostic record number; false when there is
// no such record.
bool readDiagnosticMessage(const OdbcHandle& handle, SQLSMALLINT number, std::string& message)
{
    std::vector<SQLCHAR> buffer(SQL_MAX_MESSAGE_LENGTH + 1);
    SQLCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    for (;;) {
        const SQLRETURN rc = SQLGetDiagRec(handle.type(), handle.get(), number, state, &nativeError, buffer.data(),
                                           static_cast<SQLSMALLINT>(buffer.size()), &length);
        if (!SQL_SUCCEEDED(rc))
            return false;
        // A longer message than the buffer holds is read again in full.
        if (length >= 0 && static_cast<std::size_t>(length) >= buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length) + 1);
            continue;
        }
        message.assign(reinterpret_cast<const char*>(buffer.data()), length < 0 ? 0 : length);
        // Some drivers end their messages with a line break.
        message.erase(message.find_last_not_of(" \t\r\n") + 1);
        return true;
    }
}

}  // namespace

std::string odbcDiagnosticText(const OdbcHandle& handle, std::string_view fallback)
{
    std::string text;
    if (handle) {
        std::string message;
        for (SQLSMALLINT number = 1; readDiagnosticMessage(handle, number, message); ++number) {
            if (message.empty())
                continue;
            if (!text.empty())
                text += '\n';
            text += message;
        }
    }
    if (text.empty())
        text = fallback;
    return text;
}

}  // namespace korvane
