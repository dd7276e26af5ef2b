/*
 * Joins the driver name and path by plain appending, with nothing escaped, so both are checked for
 * characters that would end an attribute before any text is built.
 */
#include "db/connect_string.h"

namespace korvane {
namespace {

// The explicit length 4 keeps the NUL in the set; without it the view would stop after '}'.
constexpr std::string_view unsafeCharacters{";{}\0", 4};

bool canCarry(std::string_view value)
{
    return value.find_first_of(unsafeCharacters) == std::string_view::npos;
}

}  // namespace

ConnectStringResult buildConnectString(std::string_view driverName, std::string_view databasePath)
{
    if (!canCarry(driverName))
        return {std::nullopt,
                "The ODBC driver name must not contain ';', '{', '}' or a NUL character: " + std::string(driverName)};
    if (!canCarry(databasePath))
        return {std::nullopt,
                "The database path must not contain ';', '{', '}' or a NUL character: " + std::string(databasePath)};
    std::string text = "DRIVER={";
    text.append(driverName).append("};DBQ=").append(databasePath);
    text.append(";Database=").append(databasePath);
    return {std::move(text), {}};
}

}  // namespace korvane
