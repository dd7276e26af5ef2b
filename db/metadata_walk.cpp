/*
 * Builds the connect string, runs the fixed query with it and repacks the text rows as records;
 * the first step to fail passes its error text on and ends the walk.
 */
#include "db/metadata_walk.h"

#include <array>

#include "db/connect_string.h"
#include "db/odbc_text_query.h"

namespace korvane {

MetadataWalkResult walkMetadata(std::string_view driverName, std::string_view databasePath)
{
    MetadataWalkResult result;
    ConnectStringResult connect = buildConnectString(driverName, databasePath);
    if (!connect.connectString) {
        result.errorText = std::move(connect.errorText);
        return result;
    }
    // This order fixes the positions used below: record[0] is the season and record[1] the fault
    // id, whatever order the query selects them in.
    constexpr std::array<std::string_view, 2> fields{seasonField, faultIdField};
    TextQueryResult query = readTextFields(*connect.connectString, metadataQuery, fields);
    if (!query.succeeded) {
        result.errorText = std::move(query.errorText);
        return result;
    }
    result.records.reserve(query.records.size());
    for (std::vector<std::string>& record : query.records)
        result.records.push_back({std::move(record[0]), std::move(record[1])});
    result.succeeded = true;
    return result;
}

std::string databaseErrorMessage(std::string_view errorText)
{
    std::string message(databaseErrorPrefix);
    message += errorText;
    return message;
}

}  // namespace korvane
