#pragma once

#include <optional>
#include <string>

#include "core/save_settings.h"

namespace korvane {

// Why a save's delimiter cannot be used with its date format: ":" or "/"
// where the format writes that mark inside each timestamp (the time's
// colons, the date's slashes), so that the lines written could not be read
// back. Nothing when the delimiter is safe with the format.
std::optional<std::string> delimiterInTimestamp(const SaveSettings& settings);

}  // namespace korvane
