#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The ODBC driver the walk asks for.
inline constexpr std::string_view accessDriverName = "MICROSOFT ACCESS DRIVER (*.accdb)";
// The query of the walk and the two fields it reads from each record.
inline constexpr std::string_view metadataQuery = "SELECT Season, FaultID FROM Metadata";
inline constexpr std::string_view seasonField = "Season";
inline constexpr std::string_view faultIdField = "FaultID";
// What the window's error box puts before the error text.
inline constexpr std::string_view databaseErrorPrefix = "Database error: ";

struct MetadataRecord {
    std::string season;
    std::string faultId;

    bool operator==(const MetadataRecord&) const = default;
};

// Every metadata record read, or the error text of the first failure
// (opening, reading or closing); no records are kept after a failure.
struct MetadataWalkResult {
    bool succeeded = false;
    std::vector<MetadataRecord> records;
    std::string errorText;
};

// Opens the database at databasePath through the ODBC driver driverName,
// reads Season and FaultID of every record of the Metadata table as text
// and closes it. Logs nothing; the caller shows a failure's text after
// databaseErrorPrefix. Every ODBC handle is released before return.
MetadataWalkResult walkMetadata(std::string_view driverName, std::string_view databasePath);

// The text of the error box for a failed walk.
std::string databaseErrorMessage(std::string_view errorText);

}  // namespace korvane
