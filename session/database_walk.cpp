#include "session/database_walk.h"

#include "db/database_path.h"
#include "db/metadata_walk.h"

namespace korvane {

std::string_view metadataDatabasePath() noexcept
{
    return defaultDatabasePath;
}

std::optional<std::string> fillDatabase()
{
    const MetadataWalkResult result = walkMetadata(accessDriverName, defaultDatabasePath);
    if (result.succeeded)
        return std::nullopt;
    return databaseErrorMessage(result.errorText);
}

}  // namespace korvane
