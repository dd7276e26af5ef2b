#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "datetime/zone_rules.h"

namespace korvane {

// A named zone found, or why not.
struct ZoneLookup {
    std::shared_ptr<const ZoneRules> zone;  // null when refused
    std::string problem;                    // a sentence naming the cause, when refused
};

// The folder of the system's zone files: TZDIR when set, else /usr/share/zoneinfo.
std::filesystem::path systemZoneFolder();

// The zone named `name` ("Europe/Berlin"), read from `folder`. "UTC" needs no
// file. A name is path parts of letters, digits, '_', '+' and '-' joined by
// '/', so it can never reach outside the folder; anything else, a missing
// file and a file that is not a usable zone are refused.
ZoneLookup lookUpZone(std::string_view name, const std::filesystem::path& folder);
ZoneLookup lookUpZone(std::string_view name);

}  // namespace korvane
